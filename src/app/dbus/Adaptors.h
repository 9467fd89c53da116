#pragma once

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

#include "window/ServiceProvider.h"

namespace verbaloom::dbus {

// What a TranslateSelection call does: starts reading the selection, and calls `done`
// once with whether there was a text to translate.
using SelectionHandler = std::function<void(std::function<void(bool found)> done)>;

// app.verbaloom.Services: the hand-off of a pasteboard, or of the current selection, to
// the translator.
class ServicesAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "app.verbaloom.Services")

 public:
  ServicesAdaptor(QObject* parent, QDBusConnection connection,
                  std::shared_ptr<ServiceProvider> provider,
                  std::shared_ptr<SelectionHandler> selection);

 public Q_SLOTS:
  // Answers with an error when the pasteboard holds no plain text or too much of it.
  void Service(const QMap<QString, QByteArray>& pasteboard, const QDBusMessage& message);
  // Answers once the selection was read: with an error when there was none.
  void TranslateSelection(const QDBusMessage& message);

 private:
  QDBusConnection connection_;
  std::shared_ptr<ServiceProvider> provider_;
  std::shared_ptr<SelectionHandler> selection_;
};

// app.verbaloom.Application: what a second launch asks of the first.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "app.verbaloom.Application")

 public:
  ApplicationAdaptor(QObject* parent, std::shared_ptr<std::function<void()>> reopen);

 public Q_SLOTS:
  void Reopen();

 private:
  std::shared_ptr<std::function<void()>> reopen_;
};

// app.verbaloom.Hotkey: modifier taps from desktops where no program may watch the keys.
class HotkeyAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "app.verbaloom.Hotkey")

 public:
  // `tap` answers whether it knew the key name.
  using TapHandler = std::function<bool(const std::string& key)>;
  HotkeyAdaptor(QObject* parent, QDBusConnection connection, std::shared_ptr<TapHandler> tap);

 public Q_SLOTS:
  void Tap(const QString& key, const QDBusMessage& message);

 private:
  QDBusConnection connection_;
  std::shared_ptr<TapHandler> tap_;
};

}  // namespace verbaloom::dbus
