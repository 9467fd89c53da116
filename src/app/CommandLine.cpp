/*
 * Turns the argument list into either launch options or an exit status, printing whatever was
 * asked for on the way. A parse failure or a positional argument gives status 2 with one line on
 * standard error, help or version gives 0, and otherwise the options come back with 0. The checks
 * run in a fixed order, so an unknown option is reported even beside --help, and --help wins over
 * --version.
 */
#include "app/CommandLine.h"

#include "app/LicenceNotice.h"

#include <QCommandLineParser>
#include <iostream>

namespace verbaloom {

CommandLine parseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("A pop-up translator: translates the selection on a double press of a "
                     "modifier key, copied text, and what is typed into its window."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption verbose(
      QStringLiteral("verbose"),
      QStringLiteral("Also print the diagnostic lines that carry translated or copied text."));
  const QCommandLineOption autostart(
      QStringLiteral("autostart"),
      QStringLiteral("Start in the system tray without showing the window (used when the "
                     "program starts with the session)."));
  const QCommandLineOption exportHistory(
      QStringLiteral("export-history"),
      QStringLiteral("Write the translation history to FILE and end: a table when FILE ends in "
                     ".csv, flash-card notes when it ends in .tsv or .txt."),
      QStringLiteral("FILE"));
  parser.addOptions({verbose, autostart, exportHistory});

  // parse, unlike process, neither prints nor exits by itself, so the caller decides what the
  // status leads to.
  if (!parser.parse(arguments)) {
    std::cerr << "verbaloom: " << parser.errorText().toStdString() << " (see --help)" << std::endl;
    return {std::nullopt, 2};
  }
  // --help-all too: there is no help beyond the options here.
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    std::cout << parser.helpText().toStdString() << std::flush;
    return {std::nullopt, 0};
  }
  if (parser.isSet(version)) {
    // VERBALOOM_VERSION has to be a string literal, as it is joined to the literals beside it at
    // compile time.
    std::cout << "verbaloom " VERBALOOM_VERSION "\n" << kLicenceNotice << std::endl;
    return {std::nullopt, 0};
  }
  if (!parser.positionalArguments().isEmpty()) {
    std::cerr << "verbaloom: unexpected argument '"
              << parser.positionalArguments().first().toStdString() << "' (see --help)"
              << std::endl;
    return {std::nullopt, 2};
  }
  // exportHistory starts empty and is set only when the option was given, so an empty optional
  // means an ordinary launch.
  LaunchOptions options{parser.isSet(verbose), parser.isSet(autostart), std::nullopt};
  if (parser.isSet(exportHistory))
    options.exportHistory = parser.value(exportHistory).toStdString();
  return {options, 0};
}

}  // namespace verbaloom
