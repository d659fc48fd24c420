#pragma once
// Phone photos (12, 24 and 48 MP, 4:2:0, quality 90) through the program's decode entry point at
// a 1920 x 1080 fit: against `djpeg` at the same M/8 and at 3/8, the reader it replaced beside
// them, and the reduced decode's quality against a full decode and a smooth scale.

#include <filesystem>
#include <vector>

#include "table.h"

namespace bench {

std::vector<Row> jpegScaleRows(const std::filesystem::path& corpus, int rounds);

}  // namespace bench
