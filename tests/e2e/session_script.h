// The script that builds a session in the running program: TAKE.SND opened, zoomed in full so
// that each arrow press moves the edit cursor one frame, Verse (frames 40 to 240) and Chorus
// (frames 300 to 420) marked from the keyboard, made regions by name and added to the active
// track with "Add =>>".
#pragma once

#include <string>

namespace vyr::e2e {

inline std::string Keys(const std::string& key, int times) {
  std::string line = "key";
  for (int i = 0; i < times; ++i) line += " " + key;
  return line + "\n";
}

inline std::string VerseAndChorusScript() {
  return "menu \"File\" \"Open SoundFile\"\n"
         "type \"take\"\n"
         "key enter\n"
         "menu \"Window\" \"SoundFile Window\"\n"
         "button \"In Full\"\n" +
         Keys("right", 40) + "key b\n" + Keys("right", 200) + "key e\n" +
         "menu \"Regions\" \"Create New Region\"\n"
         "type \"Verse\"\n"
         "key enter\n"
         "button \"Add =>>\"\n"
         "menu \"Window\" \"SoundFile Window\"\n" +
         Keys("right", 60) + "key b\n" + Keys("right", 120) + "key e\n" +
         "menu \"Regions\" \"Create New Region\"\n"
         "type \"Chorus\"\n"
         "key enter\n"
         "button \"Add =>>\"\n";
}

}  // namespace vyr::e2e
