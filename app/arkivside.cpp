#include "arkivside.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QTimer>

TArkivside::TArkivside(std::function<std::filesystem::path()> sti, QWidget* eier)
    : QWidget(eier, Qt::Window), Sti_(std::move(sti))
{
    Timer_ = new QTimer(this);
    Timer_->setInterval(IntervallMs);
    connect(Timer_, &QTimer::timeout, this, [this] { SjekkArkivet(); });
}

void TArkivside::SjekkArkivet()
{
    if (Opptatt && Opptatt()) return;
    if (Vakt_.Endret()) emit Endret();
}

void TArkivside::showEvent(QShowEvent* hendelse)
{
    QWidget::showEvent(hendelse);
    if (hendelse->spontaneous() && Vakt_.Aktiv()) return;
    Vakt_.Start(Sti_());
    Timer_->start();
    emit Endret();
}

void TArkivside::hideEvent(QHideEvent* hendelse)
{
    QWidget::hideEvent(hendelse);
    if (hendelse->spontaneous()) return;
    Timer_->stop();
    Vakt_.Stopp();
}
