#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <optional>

class QToolButton;

namespace verbaloom {

// The text to translate: a field of several lines that grows with its text up to a few
// lines, then scrolls. Return asks for the translation and Shift+Return starts a line, so
// a paragraph can be read and edited where it is translated. Like a line edit it tells the
// user's edits apart from the program's setText(), and can offer a clear button.
class ConsoleField final : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ConsoleField(QWidget* parent = nullptr);

  // The text as the program gave it, until the user edits it; then what the field holds.
  QString text() const { return given_ ? *given_ : toPlainText(); }
  // The program's text: no textEdited follows. A run of thousands of characters without a
  // line break is shown broken into lines, which text() does not return.
  void setText(const QString& text);
  void setClearButtonEnabled(bool enabled);
  bool isClearButtonEnabled() const { return clearButton_ != nullptr; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The most lines the field grows to before it scrolls.
  static constexpr int kMostLines = 6;

 signals:
  void returnPressed();
  // The user changed the text (typing, pasting, the clear button), never setText().
  void textEdited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int heightFor(int lines) const;
  void placeClearButton();
  void showClearButton();

  bool settingText_ = false;
  std::optional<QString> given_;  // set while the field shows a text other than it was given
  QToolButton* clearButton_ = nullptr;
};

}  // namespace verbaloom
