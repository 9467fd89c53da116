#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

namespace verbaloom {

// A look at the windows as they are laid out, for the tests that check that no text is cut
// at any scale: with VERBALOOM_LAYOUT_REPORT naming a folder, each time something in a
// window is shown or the window is resized, the window is saved there as a picture
// (<window>.png) and layout.txt gets a line "= <window>" followed by one line per label
// and button of it, tab-separated: window, object, class, width, height, the width its
// text needs and the height it needs at that width. Off otherwise.
class LayoutReport final : public QObject {
 public:
  static void installFromEnvironment();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit LayoutReport(QString folder);
  void report(QWidget* window);

  QString folder_;
  QSet<QWidget*> pending_;
};

}  // namespace verbaloom
