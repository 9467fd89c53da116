#pragma once

#include <future>
#include <thread>

namespace verbaloom {

// Prepares the fonts on a second thread while the program starts: fontconfig's
// configuration while the application object connects to the display, then Qt's font
// database while the program sets up what draws no text. Otherwise the first widget that
// measures text does all of it on the main thread, several milliseconds of start-up.
//
// Make it before the application object, call applicationReady() once that exists, and
// wait() (or destroy it) before building windows.
class FontDatabaseWarmup {
 public:
  FontDatabaseWarmup();
  ~FontDatabaseWarmup();
  FontDatabaseWarmup(const FontDatabaseWarmup&) = delete;
  FontDatabaseWarmup& operator=(const FontDatabaseWarmup&) = delete;

  void applicationReady();
  void wait();

 private:
  std::promise<bool> ready_;
  bool told_ = false;
  std::thread thread_;
};

}  // namespace verbaloom
