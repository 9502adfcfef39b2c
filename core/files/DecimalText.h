#pragma once
// Doubles written as decimal text that reads back as exactly the same double.
#include <string>

namespace zarvok {

// The shortest such text ("0.95", "1e+300"; "inf", "-inf" and "nan" for those).
std::string shortestText(double value);

} // namespace zarvok
