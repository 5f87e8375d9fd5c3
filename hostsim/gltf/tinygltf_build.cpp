// The one build of tinygltf's code (its header is the library), with what the target
// tinygltf::tinygltf turns off: images. The host writes the bytes it makes itself.
#define TINYGLTF_IMPLEMENTATION
#include "tiny_gltf.h"
