/*
 * Holds the command log panel, a read-only text view with a clear button. Both are hidden and
 * registered with the rights policy under the super administrator rule.
 */
#include "link/commandlog.h"

#include "base/rightspolicy.h"
#include "common/named.h"
#include "i18n/captions.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace qv::ui {

CommandLog::CommandLog(RightsPolicy& policy, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel3"));
    log_ = named(new QPlainTextEdit(this), "Memo1");
    log_->setReadOnly(true);
    // Once the log holds kMaxLines lines, QPlainTextEdit drops the oldest line for each new one.
    log_->setMaximumBlockCount(kMaxLines);
    clear_ = named(new QPushButton(QStringLiteral("清除"), this), "Button19");
    clear_->setMinimumHeight(28);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(log_, 1);
    l->addWidget(clear_, 0, Qt::AlignTop);
    log_->hide();
    clear_->hide();
    // The button empties the view directly, without going through clear().
    connect(clear_, &QPushButton::clicked, log_, &QPlainTextEdit::clear);
    policy.add(log_, Rule::SuperAdministratorTool);
    policy.add(clear_, Rule::SuperAdministratorTool);
}

void CommandLog::addLine(const QString& line)
{
    log_->appendPlainText(line);
}

void CommandLog::addNote(const QString& note)
{
    // Only the last line is compared, so the same note twice in a row is logged once, while the
    // sequence A, B, A logs three lines.
    if (log_->document()->lastBlock().text() != note)
        addLine(note);
}

void CommandLog::clear()
{
    log_->clear();
}

void CommandLog::retranslate(int language)
{
    applyCaptions(language, {{textOf(clear_), "Clear", "清除"}});
}

}  // namespace qv::ui
