#include "platform/gnome/ExtensionPorts.h"

#include <cstddef>

#include "app/dbus/PlainText.h"
#include "platform/common/ClipboardTypes.h"
#include "settings/Constants.h"
#include "settings/Defaults.h"

namespace verbaloom::gnome {
namespace {

// A selection larger than this is not a text anyone meant to translate.
constexpr std::size_t kLargestText = std::size_t{1} << 20;

}  // namespace

std::optional<std::string> selectionText(const SelectionData& data) {
  if (data.contains(std::string(ownCopyType))) return std::nullopt;
  const auto hint = data.find(std::string(passwordHintType));
  if (hint != data.end() && hint->second.starts_with(passwordHintSecret)) return std::nullopt;
  dbus::PlainTextPick pick = dbus::pickPlainText(data, kLargestText);
  if (pick.kind != dbus::PlainTextPick::Kind::text) return std::nullopt;
  return std::move(pick.text);
}

void ExtensionSelection::request(Reply reply) {
  extension_.readSelection(QStringLiteral("primary"),
                           [reply = std::move(reply)](std::optional<SelectionData> data) {
                             reply(data ? selectionText(*data) : std::nullopt);
                           });
}

ExtensionClipboard::ExtensionClipboard(ShellExtension& extension) : extension_(extension) {
  extension_.setClipboardHandler([this] { otherProgramCopied(); });
}

ExtensionClipboard::~ExtensionClipboard() {
  extension_.setClipboardHandler({});
}

void ExtensionClipboard::otherProgramCopied() {
  // What other programs copy is user data: read only while the user has the watch on.
  if (!changed_ || !standardDefaults().boolForKey(watchClipboardKey)) return;
  // Only the newest read counts: copies in quick succession may be answered out of order.
  const std::uint64_t read = ++reads_;
  extension_.readSelection(QStringLiteral("clipboard"),
                           [self = std::weak_ptr(self_), read](std::optional<SelectionData> data) {
                             const auto alive = self.lock();
                             if (alive) (*alive)->copied(read, std::move(data));
                           });
}

void ExtensionClipboard::copied(std::uint64_t read, std::optional<SelectionData> data) {
  if (read != reads_ || !data) return;
  const std::optional<std::string> text = selectionText(*data);
  if (!text) return;
  text_ = text;
  ++changes_;
  if (changed_) changed_();
}

}  // namespace verbaloom::gnome
