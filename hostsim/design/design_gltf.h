// The designer's "Save as glTF": what the page shows of a recipe (the tube when the bolt
// command made one, else the object loader's lines and curves) as a glTF 2.0 file of one
// mesh (gltf_object.h), every segment a line and every triangle a face, in one white,
// glowing material, as the page draws them. The name is a plain name of the working folder
// (design_files.h) ending in .glb or .gltf.
#pragma once

#include <string>

#include "design_runner.h"
#include "gltf_object.h"

namespace tqhost {

// False with the reason when the name is not a plain name ending in .glb or .gltf.
bool CheckDesignGltfName(const std::string& name, GltfForm& form, std::string& error);

// The file's bytes, its mesh named by the name without its extension. False with the
// reason when nothing was built or the shape has more points than a file can number.
bool DesignGltf(const DesignResult& result, const std::string& name, GltfForm form,
                std::string& bytes, std::string& error);

}  // namespace tqhost
