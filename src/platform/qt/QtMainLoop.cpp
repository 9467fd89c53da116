/*
 * Tasks queue on receiver_ and run later from the event loop of its thread.
 */
#include "platform/qt/QtMainLoop.h"

#include <QMetaObject>
#include <utility>

namespace verbaloom {

void QtMainLoop::post(std::function<void()> task) {
  QMetaObject::invokeMethod(&receiver_, std::move(task), Qt::QueuedConnection);
}

}  // namespace verbaloom
