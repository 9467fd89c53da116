#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gnome/ShellExtension.h"
#include "window/Pasteboard.h"
#include "window/SelectionSource.h"

namespace verbaloom::gnome {

// The text the program takes from a selection the extension read: none from a copy a
// password manager marked secret, none from the program's own copy.
std::optional<std::string> selectionText(const SelectionData& data);

// The primary selection of whichever program holds it, read by the extension when asked.
class ExtensionSelection final : public SelectionSource {
 public:
  explicit ExtensionSelection(ShellExtension& extension) : extension_(extension) {}
  void request(Reply reply) override;

 private:
  ShellExtension& extension_;
};

// The clipboard of other programs, also while the program has no focus: the extension says
// when another program has copied, and its text is read then, only while the user has the
// clipboard watch on. Our own copies go through the toolkit's clipboard (see the program's
// pasteboard).
class ExtensionClipboard final : public Pasteboard {
 public:
  explicit ExtensionClipboard(ShellExtension& extension);
  ~ExtensionClipboard() override;
  ExtensionClipboard(const ExtensionClipboard&) = delete;
  ExtensionClipboard& operator=(const ExtensionClipboard&) = delete;

  std::optional<std::string> text() const override { return text_; }
  std::uint64_t changeCount() const override { return changes_; }
  void replaceWithText(const std::string& /*text*/) override {}
  void setChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }

 private:
  void otherProgramCopied();
  void copied(std::uint64_t read, std::optional<SelectionData> data);

  ShellExtension& extension_;
  std::optional<std::string> text_;
  std::uint64_t changes_ = 0;
  std::uint64_t reads_ = 0;
  std::function<void()> changed_;
  // Replies that arrive after the end find it gone.
  std::shared_ptr<ExtensionClipboard*> self_ = std::make_shared<ExtensionClipboard*>(this);
};

}  // namespace verbaloom::gnome
