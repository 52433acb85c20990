// The editor's frame: pages that scroll in a resizable window placed where it was left, a compact
// header with the rights of the login, the title naming the file, File > Save and the recent
// files, and each field's own accessible name.

#include "editor/frmProject.h"
#include "editor/recentFiles.h"
#include "messages.h"
#include "sessionRights.h"
#include "ui_frmProject.h"
#include "windowPlacement.h"
#include "workingFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString PlacementName = QStringLiteral("editor");

// A tab page's content, scrolled when the window is smaller than it. Its size hint is the whole
// content (with room for the vertical scroll bar), so that the window opens showing all of it
// where the screen allows.
class PageScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0);
    }
};

} // namespace

// Each page's designed layout moves into a scroll area on the page; the pages themselves stay
// what the tab widget, the tab list and the definition files know.
void frmProject::scrollPages() {
    for (int i = 0; i < ui->tab_widget->count(); ++i) {
        QWidget* page = ui->tab_widget->widget(i);
        auto* content = new QWidget;
        content->setObjectName(page->objectName() + QStringLiteral("Content"));
        content->setLayout(page->layout()); // takes the layout and its widgets from the page
        auto* scroll = new PageScroll(page);
        scroll->setObjectName(page->objectName() + QStringLiteral("Scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(content);
        auto* box = new QVBoxLayout(page);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(scroll);
        pageScrolls.push_back(scroll);
    }
    // A field reached by the search, by undo or by a click on a change mark comes into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QScrollArea* scroll : pageScrolls)
            if (now && scroll->widget()->isAncestorOf(now))
                scroll->ensureWidgetVisible(now);
    });
}

// The header keeps its height when the window grows: the pages get the room. The status box
// shows the module's three identity lines.
void frmProject::compactHeader() {
    ui->frmProjectLayout->setRowStretch(0, 0);
    ui->frmProjectLayout->setRowStretch(1, 1);
    const int frame = 2 * (ui->teHW->frameWidth() + int(ui->teHW->document()->documentMargin()));
    ui->teHW->setFixedHeight(3 * ui->teHW->fontMetrics().lineSpacing() + frame);
    for (QWidget* group : {static_cast<QWidget*>(ui->grpConnection), static_cast<QWidget*>(ui->grpEEPROM)})
        group->setSizePolicy(group->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    rightsLabel = new QLabel(ui->grpEEPROM);
    rightsLabel->setObjectName(QStringLiteral("lblRights"));
    rightsLabel->setTextFormat(Qt::PlainText);
    rightsLabel->setVisible(false); // until a connection says what its login may do
    ui->grpEEPROMLayout->addWidget(rightsLabel, 1, 0, 1, 3);
}

// Room for every menu of the bar: the bar would fold a menu away rather than shrink it.
int frmProject::menuBarWidth() const {
    auto* bar = findChild<QMenuBar*>(QStringLiteral("menuBar"));
    const QFontMetrics metrics = bar->fontMetrics();
    int width =
        bar->cornerWidget(Qt::TopRightCorner) ? bar->cornerWidget(Qt::TopRightCorner)->sizeHint().width() : 0;
    for (const QAction* menu : bar->actions())
        width += metrics.horizontalAdvance(QString(menu->text()).remove(QLatin1Char('&'))) +
                 4 * metrics.averageCharWidth();
    const QMargins margins = layout()->contentsMargins();
    return width + margins.left() + margins.right();
}

void frmProject::showEvent(QShowEvent* e) {
    // Placed at its first showing, within the screen it opens on.
    if (!placed) {
        placed = true;
        // The pages' content was built after the scroll areas joined their layouts.
        for (QScrollArea* scroll : pageScrolls)
            scroll->updateGeometry();
        layout()->activate();
        setMinimumWidth(std::max(minimumSizeHint().width(), menuBarWidth()));
        windowplacement::restore(*this, PlacementName, sizeHint());
    }
    QDialog::showEvent(e);
}

void frmProject::hideEvent(QHideEvent* e) {
    if (!e->spontaneous()) // closed, not minimised
        windowplacement::save(*this, PlacementName);
    QDialog::hideEvent(e);
}

// The rights of the login in the header; the write button says why a user login leaves it off.
void frmProject::showConnection() {
    const int level = handOver().level;
    if (handOver().link) {
        rightsLabel->setText(sessionrights::text(level));
        rightsLabel->setVisible(true);
    }
    ui->btnWriteEEPROM->setToolTip(handOver().link && !sessionrights::isAdministrator(level)
                                       ? sessionrights::missing(tr("Writing the module"))
                                       : QString());
    updateTitle();
}

// "<file>* - Project, <station>": the file the form was last read from or saved to, "*" while
// it holds changes that file or the module does not.
void frmProject::updateTitle() {
    const QString station = handOver().stationName;
    QString title = handOver().link ? tr("Project, ") + station : tr("Project");
    const QString mark = hasUnsavedEdits() ? QStringLiteral("*") : QString();
    if (!document.isEmpty())
        title = tr("%1%2 - %3").arg(QFileInfo(document).fileName(), mark, title);
    else if (!mark.isEmpty())
        title += QLatin1Char(' ') + mark;
    setWindowTitle(title);
}

void frmProject::connectDocument() {
    connect(session, &ModuleSession::saved, this, [this](const QString& target) {
        document = QFileInfo(target).absoluteFilePath();
        recentfiles::add(document);
        updateTitle();
    });
    connect(session, &ModuleSession::decoded, this,
            [this](const QList<configtext::Section>&, ModuleSession::Source source, const QString& image) {
                // A module read makes the form the module's: "Save" then asks for a file.
                document =
                    source == ModuleSession::Source::File ? QFileInfo(image).absoluteFilePath() : QString();
                if (!document.isEmpty())
                    recentfiles::add(document);
                updateTitle();
            });
    for (auto signal :
         {&ConfigurationModel::reset, &ConfigurationModel::baseChanged, &ConfigurationModel::historyChanged})
        connect(model, signal, this, &frmProject::updateTitle);
    connect(model, &ConfigurationModel::valueChanged, this, &frmProject::updateTitle);
}

// File > Save after "Save as", and File > Recent before the separator.
void frmProject::buildFileTools() {
    auto* file = findChild<QMenu*>(QStringLiteral("fileMenu"));
    auto* save = new QAction(tr("&Save"), file);
    save->setObjectName(QStringLiteral("fileSaveAction"));
    connect(save, &QAction::triggered, this, &frmProject::saveDocument);
    file->insertAction(findChild<QAction*>(QStringLiteral("fileSaveAsAction")), save);

    auto* recent = new QMenu(tr("Recent &files"), file);
    recent->setObjectName(QStringLiteral("fileRecentMenu"));
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
    QAction* separator = nullptr;
    for (QAction* item : file->actions())
        if (item->isSeparator())
            separator = item;
    file->insertMenu(separator, recent);
    fillRecentMenu(recent);
}

void frmProject::fillRecentMenu(QMenu* menu) {
    menu->clear();
    const QStringList files = recentfiles::list();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QString shown = QDir::toNativeSeparators(path);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&")); // no mnemonic from the path
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        connect(entry, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    if (files.isEmpty())
        menu->addAction(tr("(none)"))->setEnabled(false);
}

void frmProject::saveDocument() {
    if (document.isEmpty()) {
        SaveToFile();
        return;
    }
    if (refuseSecondRun())
        return;
    QString name = document;
    QString version = model->version();
    CreateQimFile(&name, &version);
}

void frmProject::openRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        recentfiles::remove(path);
        messages::warning(this, tr("The file %1 no longer exists; it is taken off the recent files. Use "
                                   "File > Read to choose another.")
                                    .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (refuseSecondRun() || !mayReplaceChanges(false))
        return;
    readFile(path);
}

// An image into the form; the connection test follows the conversion, so that a box the read
// shows does not hold up a link wait.
void frmProject::readFile(const QString& path) {
    ReadAndTranslateQimFile(path);
    if (session->codecRunning())
        afterDecode = AfterDecode::TestConnection;
}

// Every field named by the texts the form shows around it, so that a screen reader tells apart
// the sixteen fields of one group; fields of one caption (a time and its unit) add their key.
void frmProject::nameFields() {
    QHash<QString, int> uses;
    std::vector<QString> captions;
    const std::vector<FieldEntry>& fields = fieldsAndTabs.fields();
    captions.reserve(fields.size());
    for (const FieldEntry& entry : fields) {
        QString caption = fieldsAndTabs.caption(entry.widget);
        if (caption.isEmpty())
            caption = fieldsAndTabs.tableToolTip(entry.widget);
        captions.push_back(caption);
        ++uses[caption];
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString key = fields[i].widget->objectName();
        const QString& caption = captions[i];
        fields[i].widget->setAccessibleName(caption.isEmpty()         ? key
                                            : uses.value(caption) > 1 ? tr("%1 (%2)").arg(caption, key)
                                                                      : caption);
    }
}
