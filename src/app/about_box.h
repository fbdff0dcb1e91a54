#pragma once

#include <QDialog>

namespace mudatron::app {

// frmAbout: the logo, the title, the version line built from the program's version numbers,
// the maker's contact details, a motto and one button, which is both the default and the
// cancel button (Enter and Esc press it). Created for each showing, destroyed on closing.
class AboutBox final : public QDialog {
 public:
  explicit AboutBox(QWidget* parent = nullptr);

  // "Versión " with the major, minor and revision numbers: 1.0.0.1 reads "Versión 1.0.1".
  static QString versionLine(int major, int minor, int revision);

 private:
  void load();
};

}  // namespace mudatron::app
