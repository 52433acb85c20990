/*
 * Switches each of four named line edits of the form to password echo. It adds a "Show" box in the
 * grid cell just past the field's span; while the box is checked, the field shows its characters.
 */
#include "editor/secretFields.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>

namespace secretfields {

void addShowToggles(QWidget& form) {
    struct Secret {
        const char* key;
        const char* showName; // the box's accessible name
    };
    // The keys are the fields' object names; the box names are marked for translation in the
    // "frmProject" context and translated when set.
    static const Secret secrets[] = {
        {"heslo", QT_TRANSLATE_NOOP("frmProject", "Show the module password")},
        {"pin", QT_TRANSLATE_NOOP("frmProject", "Show the PIN")},
        {"root_password", QT_TRANSLATE_NOOP("frmProject", "Show the administrator password")},
        {"user_password", QT_TRANSLATE_NOOP("frmProject", "Show the user password")},
    };
    for (const Secret& secret : secrets) {
        auto* edit = form.findChild<QLineEdit*>(QLatin1String(secret.key));
        auto* grid = edit ? qobject_cast<QGridLayout*>(edit->parentWidget()->layout()) : nullptr;
        const int index = grid ? grid->indexOf(edit) : -1;
        Q_ASSERT_X(index >= 0, "secretfields", "a secret field is not in a grid of the form");
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        // A field at row 2, column 1, spanning one column, gets its box at row 2, column 2.
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        edit->setEchoMode(QLineEdit::Password);
        auto* show = new QCheckBox(QCoreApplication::translate("frmProject", "Show"), edit->parentWidget());
        // For example, "pinShow", so the box can be found by name.
        show->setObjectName(QLatin1String(secret.key) + QStringLiteral("Show"));
        show->setAccessibleName(QCoreApplication::translate("frmProject", secret.showName));
        QObject::connect(show, &QCheckBox::toggled, edit, [edit](bool shown) {
            edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        });
        grid->addWidget(show, row, column + columnSpan);
    }
}

} // namespace secretfields
