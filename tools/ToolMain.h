#pragma once
#include <exception>
#include <iostream>

namespace zarvok::tools {

// The common frame of the generators: checks the number of arguments, runs the job and turns a
// failure into a message on stderr and a nonzero exit code.
template <typename Job>
int runTool(int argc, char** argv, int argumentCount, const char* usage, Job job) {
    if (argc != argumentCount + 1) {
        std::cerr << "usage: " << argv[0] << ' ' << usage << '\n';
        return 2;
    }
    try {
        job(argv + 1);
    } catch (const std::exception& e) {
        std::cerr << argv[0] << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace zarvok::tools
