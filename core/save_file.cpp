#include "core/save_file.h"

namespace orvane {

platform::Result<OrvaneState> SaveFile::decode(std::string_view) {
    return platform::Error{"not implemented yet"};
}

platform::Result<std::string> SaveFile::encode(const OrvaneState&) {
    return platform::Error{"not implemented yet"};
}

}  // namespace orvane
