#pragma once
#include "core/services/Services.h"

namespace zarvok {

// The files of the disk, named in UTF-8.
class DiskFiles final : public FileSource {
  public:
    std::vector<std::uint8_t> read(const std::string& path) override;
};

} // namespace zarvok
