# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time (see Install.cmake): writes a desktop entry whose Exec is the program's
# absolute path under the prefix being installed to, so the entry works for any prefix, on PATH
# or not. CMAKE_INSTALL_PREFIX here is the one given to `cmake --install --prefix` (or CPack's).
#
# In: entry_template, entry_file (where to write it), entry_program (the installed path).

# An Exec argument in the desktop-entry rules: quoted when it holds anything but plain path
# characters; inside the quotes \ " ` $ take a backslash, and the value's own escaping then
# doubles every backslash; a literal % is %%.
function(orvane_exec_argument path result)
  if(path MATCHES "^[A-Za-z0-9/._+-]+$")
    set(${result} "${path}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\\" "\\\\\\\\" quoted "${path}")
  string(REPLACE "\"" "\\\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\\\`" quoted "${quoted}")
  string(REPLACE "$" "\\\\$" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${result} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

orvane_exec_argument("${entry_program}" ORVANE_EXEC)
configure_file("${entry_template}" "${entry_file}" @ONLY)
