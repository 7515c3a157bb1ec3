#pragma once

#include <string>

namespace settings {

// The folder of the program file, which the program also makes its working folder at the
// start: the same for the whole process, so the places that find the program's own files
// (pictures, local pages, sounds, the key table's defaults) read it here. Set once at the start
// (and by tests); empty means the working folder.
const std::string& ProgramFolder();
void SetProgramFolder(std::string folder);

} // namespace settings
