#pragma once

#include <QIcon>

namespace verbaloom {

// The program's icon for its windows and the tray, from PNG renderings of
// data/app.verbaloom.Verbaloom.svg embedded in the program (scripts/render-icons). Read as
// PNG explicitly: neither the SVG icon engine nor a scan of the image-format plugins is
// loaded for it.
QIcon appIcon();

}  // namespace verbaloom
