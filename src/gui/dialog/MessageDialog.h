// The program's one modal warning and question dialog: a title and a message
// beside a warning icon, with OK and Cancel side by side below.
#pragma once

#include <QDialog>

class QLabel;

namespace qv::gui {

class MessageDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 478;
    static constexpr int kHeight = 292;

    MessageDialog(const QString& ATitle, const QString& AText, QWidget* AParent);

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    QLabel* LabelTitle;
    QLabel* LabelText;
};

// Shows the dialog over AParent (the application when null) and returns 1
// when OK was pressed, 2 when Cancel was pressed or the dialog was closed
// any other way. Both texts are shown as given.
int ShowDialog(const QString& ATitle, const QString& AText, QWidget* AParent = nullptr);

} // namespace qv::gui
