#include "platform/qt/FontDatabaseWarmup.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>

namespace verbaloom {

FontDatabaseWarmup::FontDatabaseWarmup()
    : thread_([application = ready_.get_future()]() mutable {
        // Qt's font database loads the same configuration; FcInit is thread-safe and keeps
        // the first configuration loaded.
        FcInit();
        // QFontDatabase is thread-safe: a widget asking for fonts meanwhile waits for it.
        if (application.get()) (void)QFontDatabase::families();
      }) {}

FontDatabaseWarmup::~FontDatabaseWarmup() {
  wait();
}

void FontDatabaseWarmup::applicationReady() {
  if (told_) return;
  told_ = true;
  ready_.set_value(true);
}

void FontDatabaseWarmup::wait() {
  if (!told_) {
    // No application object after all (the process is ending early): skip Qt's part.
    told_ = true;
    ready_.set_value(false);
  }
  if (thread_.joinable()) thread_.join();
}

}  // namespace verbaloom
