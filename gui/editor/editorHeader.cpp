/*
 * Builds the header row under the menu bar: a change count label, a check box for showing changed
 * rows only, and a search box, in that Tab order. The count's accessible name and tool tip are
 * recomputed from ChangeMarks::statusText whenever the model resets, changes its base, its history
 * or a value, and again on a language change together with the other texts. placeUnder must run
 * after construction, once the window has a layout, because it hands the menu bar and this row to
 * that layout as its menu bar.
 */
#include "editor/editorHeader.h"

#include "configurationModel.h"
#include "editor/changeMarks.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

// The three child widgets are made in the initializer list with this row as parent, so the row
// owns them.
EditorHeader::EditorHeader(const ConfigurationModel& configuration, QWidget* window)
    : QWidget(window), model(configuration), count(new QLabel(this)), onlyChanged(new QCheckBox(this)),
      search(new QLineEdit(this)) {
    setObjectName(QStringLiteral("editorHeader"));
    count->setObjectName(QStringLiteral("changeStatus"));
    count->setTextFormat(Qt::PlainText);
    count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A Tab stop, so that the count is read out where the keyboard is; the frame shows the focus.
    count->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    count->setFocusPolicy(Qt::StrongFocus);
    count->setStyleSheet(
        QStringLiteral("QLabel#changeStatus { border: 1px solid transparent; padding: 1px; }"
                       "QLabel#changeStatus:focus { border: 1px solid palette(highlight); }"));
    // The count gives way on a narrow window; its accessible name and tip keep the whole text.
    count->setMinimumWidth(60);
    // An Ignored horizontal policy lets the layout squeeze the label below its text width, down to
    // the 60 pixel minimum, while the count and the search box share the spare width by their
    // stretch of 1.
    count->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    onlyChanged->setObjectName(QStringLiteral("showChangedOnly"));
    search->setObjectName(QStringLiteral("searchField"));
    search->setClearButtonEnabled(true);
    search->setMinimumWidth(140);
    search->setMaximumWidth(240);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(count, 1);
    row->addSpacing(12);
    row->addWidget(onlyChanged);
    row->addSpacing(12);
    row->addWidget(search, 1);
    setTabOrder(count, onlyChanged);
    setTabOrder(onlyChanged, search);

    // The list's member pointers must all have one type; valueChanged carries a key and has
    // another signature, so it is connected on its own, and the argument is dropped for nameCount.
    for (auto signal :
         {&ConfigurationModel::reset, &ConfigurationModel::baseChanged, &ConfigurationModel::historyChanged})
        connect(&model, signal, this, &EditorHeader::nameCount);
    connect(&model, &ConfigurationModel::valueChanged, this, &EditorHeader::nameCount);
    // Sets every text, and the count's name, for the first time.
    retranslate();
}

void EditorHeader::placeUnder(QMenuBar* bar) {
    QWidget* window = parentWidget();
    auto* top = new QWidget(window);
    top->setObjectName(QStringLiteral("editorTop"));
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(this);
    // Needs a window that already has a layout; setMenuBar puts top above all of the layout's
    // items.
    window->layout()->setMenuBar(top);
}

void EditorHeader::focusSearch() {
    search->setFocus(Qt::ShortcutFocusReason);
    // The old search text is selected, so typing replaces it.
    search->selectAll();
}

void EditorHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void EditorHeader::retranslate() {
    onlyChanged->setText(tr("Show c&hanged only"));
    search->setAccessibleName(tr("Search settings"));
    search->setPlaceholderText(tr("Search (Ctrl+F)"));
    nameCount();
}

// The name a screen reader gives the count: the count itself, also before there is a base.
void EditorHeader::nameCount() {
    const QString text = ChangeMarks::statusText(model);
    // An empty status text means there is no base yet; the tool tip is then empty as well.
    const QString shown = text.isEmpty() ? tr("none counted until a module is read or a file loaded") : text;
    count->setAccessibleName(tr("Changes: %1").arg(shown));
    count->setToolTip(text);
}
