#pragma once

#include <string>

namespace verbaloom {

// Told by the translator window when the user closes it.
class WindowDelegate {
 public:
  virtual ~WindowDelegate() = default;
  virtual void windowWillClose() = 0;
};

// The translator window's outlets and the window operations its controller uses.
class TranslatorView {
 public:
  virtual ~TranslatorView() = default;

  // servSegm: index of the selected segment, -1 when none.
  virtual int selectedSegment() const = 0;
  // Selects a segment as the program's choice, not the user's (no action follows).
  virtual void selectSegment(int index) = 0;
  // consoleFld
  virtual std::string consoleText() const = 0;
  // Shows the text being translated when something other than typing brought it; not
  // taken for the user's edit.
  virtual void setConsoleText(const std::string& text) = 0;
  // txtVw
  virtual std::string resultText() const = 0;
  // Shows a result in the ordinary style.
  virtual void setResultText(const std::string& text) = 0;
  // The result view while the window waits for a reply: `text` in the placeholder style,
  // told to screen readers, with a Cancel action when the wait can be given up.
  virtual void showBusy(const std::string& text, bool cancellable) = 0;
  // The copy control says that it copied, or is back to its own title.
  virtual void showCopied(bool copied) = 0;
  // A failure in its own style, told to screen readers, with a "Try again" action when
  // asking again can mend it (and one that opens the Google page when the service asks to
  // prove a person is there).
  virtual void showFailure(const std::string& message, bool offerRetry, bool offerGooglePage) = 0;
  // Beside the result: the language the service detected ("Detected: German"), or nothing
  // when the text is empty. Told after each result; a busy line or a failure hides it.
  virtual void showDetectedLanguage(const std::string& text) = 0;
  virtual void setResultFont(const std::string& face, double pointSize) = 0;

  // The window the view is in; the operations below do nothing without one.
  virtual bool hasWindow() const = 0;
  virtual void setWindowDelegate(WindowDelegate* delegate) = 0;
  virtual void setTitle(const std::string& title) = 0;
  virtual void setFloating(bool floating) = 0;  // above other windows, else normal level
  virtual void bringToFront() = 0;
};

}  // namespace verbaloom
