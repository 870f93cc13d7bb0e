// Collects what a source reader reports, for in-process reader tests.
#pragma once

#include <string>
#include <vector>

#include "converters/frame.h"
#include "converters/progress_line.h"

namespace converters::testing {

class RecordingProgress : public Progress {
 public:
  void ShowProgress(int64_t counter,
                    const conftable::ConferenceEntry& entry) override {
    lines.push_back(ProgressText(counter, entry));
  }
  std::vector<std::string> lines;
};

// Runs `convert` and returns the exit it ended with (code -1 for a normal
// end).
inline ConverterExit RunConversion(ConvertFunction convert,
                                   platform::FileSystem& files,
                                   const std::string& source,
                                   RecordingProgress& progress) {
  try {
    convert(ConversionJob{files, source, "VELTCONF", progress});
  } catch (const ConverterExit& e) {
    return e;
  }
  return ConverterExit{-1, {}};
}

}  // namespace converters::testing
