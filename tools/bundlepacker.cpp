// Packs an animation bundle of the GPU layer from its text source at build time:
//   bundlepacker SOURCE.bundle.json ARCHIVE.zip
// The format of both is described in docs/bundles.md.

#include "runtime/gpu/BundlePacker.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bundlepacker SOURCE.bundle.json ARCHIVE.zip\n";
        return 2;
    }
    std::string error;
    if (!rt::gpu::BundlePacker::pack(argv[1], argv[2], error)) {
        std::cerr << "bundlepacker: " << argv[1] << ": " << error << '\n';
        return 1;
    }
    return 0;
}
