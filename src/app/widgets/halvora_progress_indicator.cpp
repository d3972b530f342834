#include "widgets/halvora_progress_indicator.h"

#include <QMovie>

HalvoraProgressIndicator::HalvoraProgressIndicator(int size, QWidget *parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("progressIndicator"));
    setAlignment(Qt::AlignCenter);
    setMinimumSize(size, size);
    m_movie = new QMovie(QStringLiteral(":/assets/halvora_logo_animated.gif"), QByteArray(), this);
    m_movie->setScaledSize(QSize(size, size));
    setMovie(m_movie);
    m_movie->start();
}
