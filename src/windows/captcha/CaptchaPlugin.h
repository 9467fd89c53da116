/*
 * A Qt plugin, found by its interface ID, whose createCaptchaWindow builds and hands back a
 * widget.
 */
#pragma once

#include <QObject>

#include "windows/CaptchaInterface.h"

namespace verbaloom {

class CaptchaPlugin final : public QObject, public CaptchaInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID VerbaloomCaptchaInterface_iid)
  Q_INTERFACES(verbaloom::CaptchaInterface)

 public:
  QWidget* createCaptchaWindow() override;
};

}  // namespace verbaloom
