#include "Net/TcpChannel.h"

#include "Net/TcpChannelWorker.h"

#include <QThread>

namespace velvorn {

TcpChannel::TcpChannel(Handlers handlers)
    : m_handlers(std::move(handlers))
{
}

QCoro::Task<std::unique_ptr<TcpChannel>> TcpChannel::open(QString host, quint16 port, Handlers handlers,
                                                          std::chrono::milliseconds connectLimit)
{
    std::unique_ptr<TcpChannel> channel(new TcpChannel(std::move(handlers)));
    channel->start(host, port, connectLimit);
    Waiter<void> opened = channel->m_opened;
    std::exception_ptr failure;
    try {
        co_await opened;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await channel->close();
        std::rethrow_exception(failure);
    }
    co_return channel;
}

void TcpChannel::start(const QString& host, quint16 port, std::chrono::milliseconds connectLimit)
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("velvorn-tcp"));
    m_worker = new TcpChannelWorker(host, port, connectLimit);
    m_worker->moveToThread(m_thread);

    connect(m_thread, &QThread::started, m_worker, &TcpChannelWorker::start);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    // Runs in the ending thread; the waiter hands the resumption to the awaiting thread.
    connect(m_thread, &QThread::finished, [ended = m_threadEnded]() mutable { ended.resume(); });

    connect(m_worker, &TcpChannelWorker::opened, this, [this] { m_opened.resume(); }, Qt::QueuedConnection);
    connect(m_worker, &TcpChannelWorker::openFailed, this,
            [this](const QString& description) { m_opened.fail(ChannelError(description)); },
            Qt::QueuedConnection);
    connect(m_worker, &TcpChannelWorker::textReceived, this,
            [this](const QString& text) {
                if (!m_shutDownRequested && m_handlers.text)
                    m_handlers.text(text);
            },
            Qt::QueuedConnection);
    connect(m_worker, &TcpChannelWorker::errorCaught, this,
            [this](const QString& description) {
                if (!m_shutDownRequested && m_handlers.error)
                    m_handlers.error(ChannelError(description));
            },
            Qt::QueuedConnection);
    connect(m_worker, &TcpChannelWorker::closed, this,
            [this] {
                if (!m_shutDownRequested && m_handlers.closed)
                    m_handlers.closed();
            },
            Qt::QueuedConnection);

    m_thread->start();
}

TcpChannel::~TcpChannel()
{
    shutDownThread();
}

void TcpChannel::write(const QByteArray& bytes)
{
    if (m_shutDownRequested)
        return;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, bytes] { worker->write(bytes); }, Qt::QueuedConnection);
}

void TcpChannel::abort()
{
    if (m_shutDownRequested)
        return;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->abortConnection(); }, Qt::QueuedConnection);
}

QCoro::Task<void> TcpChannel::close()
{
    shutDownThread();
    Waiter<void> ended = m_threadEnded;
    co_await ended;
}

void TcpChannel::shutDownThread()
{
    if (m_shutDownRequested)
        return;
    m_shutDownRequested = true;
    // The worker stays valid until its thread finishes, which only this request causes.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->shutDown(); }, Qt::QueuedConnection);
}

} // namespace velvorn
