// dotmq-png-check FILE...: reads each picture strictly (tests/tools/strict_png.h) and says what
// is wrong with those that fail; status 1 when any did. For the tests that write pictures from a
// script.
#include <cstdio>

#include "tests/tools/strict_png.h"

int main(int argc, char** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const dotmq::tests::StrictPng png = dotmq::tests::ReadStrictPng(argv[i]);
        if (!png.error.empty()) {
            std::fprintf(stderr, "%s\n", png.error.c_str());
            status = 1;
        }
    }
    return status;
}
