# SPDX-License-Identifier: GPL-3.0-or-later
# Run at build time: pipes one file through a program, `program option < input > output`,
# without a shell. In: program, option (may be empty), input, output.
execute_process(
  COMMAND ${program} ${option}
  INPUT_FILE "${input}"
  OUTPUT_FILE "${output}.part"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${output}.part")
  message(FATAL_ERROR "${program} failed on ${input}: ${status}")
endif()
file(RENAME "${output}.part" "${output}")
