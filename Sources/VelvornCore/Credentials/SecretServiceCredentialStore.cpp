#include "Credentials/SecretServiceCredentialStore.h"

#include "Credentials/KeychainThread.h"

#include <qt6keychain/keychain.h>

#include <future>
#include <map>
#include <mutex>

namespace velvorn {

struct SecretServiceCredentialStore::Shared {
    QString service;
    std::chrono::milliseconds readTimeout;

    mutable std::mutex mutex;
    // What this run knows: written, removed (none) or read once.
    std::map<QString, std::optional<QString>> known;
    bool available = true;

    void giveUp()
    {
        std::lock_guard lock(mutex);
        available = false;
    }
};

namespace {

struct ReadResult {
    bool answered = false;
    std::optional<QString> secret;
};

// A job that ended with anything but success or "no such entry" means the keychain
// cannot be used.
bool answered(const QKeychain::Job& job)
{
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

// Makes `job` on the keychain thread, calls `done` with it when it ended, then lets it go.
template <typename Job, typename Setup, typename Done>
void runJob(KeychainThread& thread, const QString& service, Setup setup, Done done)
{
    thread.post([service, setup, done] {
        auto* job = new Job(service);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        setup(*job);
        QObject::connect(job, &QKeychain::Job::finished, job, [done](QKeychain::Job* ended) {
            done(static_cast<Job&>(*ended));
        });
        job->start();
    });
}

} // namespace

SecretServiceCredentialStore::SecretServiceCredentialStore(QString service, std::chrono::milliseconds readTimeout)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->service = std::move(service);
    m_shared->readTimeout = readTimeout;
}

bool SecretServiceCredentialStore::isAvailable() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->available;
}

std::optional<QString> SecretServiceCredentialStore::secret(const QString& account) const
{
    {
        std::lock_guard lock(m_shared->mutex);
        if (const auto found = m_shared->known.find(account); found != m_shared->known.end())
            return found->second;
        if (!m_shared->available)
            return std::nullopt;
    }
    KeychainThread* thread = KeychainThread::shared();
    if (!thread) {
        m_shared->giveUp();
        return std::nullopt;
    }

    auto promise = std::make_shared<std::promise<ReadResult>>();
    std::future<ReadResult> future = promise->get_future();
    runJob<QKeychain::ReadPasswordJob>(
        *thread, m_shared->service, [account](QKeychain::ReadPasswordJob& job) { job.setKey(account); },
        [promise](QKeychain::ReadPasswordJob& job) {
            ReadResult result;
            result.answered = answered(job);
            if (job.error() == QKeychain::NoError)
                result.secret = job.textData();
            promise->set_value(std::move(result));
        });

    // The keychain thread never waits for this one, so a late answer is simply dropped.
    if (future.wait_for(m_shared->readTimeout) != std::future_status::ready) {
        m_shared->giveUp();
        return std::nullopt;
    }
    const ReadResult result = future.get();
    if (!result.answered) {
        m_shared->giveUp();
        return std::nullopt;
    }
    std::lock_guard lock(m_shared->mutex);
    // A write made meanwhile on another thread is newer than what was read.
    return m_shared->known.try_emplace(account, result.secret).first->second;
}

void SecretServiceCredentialStore::setSecret(const QString& account, const QString& secret)
{
    {
        std::lock_guard lock(m_shared->mutex);
        auto& entry = m_shared->known[account];
        // Stored states are written after every change; an unchanged secret is not rewritten.
        if (entry == secret)
            return;
        entry = secret;
        if (!m_shared->available)
            return;
    }
    KeychainThread* thread = KeychainThread::shared();
    if (!thread) {
        m_shared->giveUp();
        return;
    }
    thread->jobBegan();
    const std::shared_ptr<Shared> shared = m_shared;
    runJob<QKeychain::WritePasswordJob>(
        *thread, m_shared->service,
        [account, secret](QKeychain::WritePasswordJob& job) {
            job.setKey(account);
            job.setTextData(secret);
        },
        [shared, thread](QKeychain::WritePasswordJob& job) {
            if (!answered(job))
                shared->giveUp();
            thread->jobEnded();
        });
}

void SecretServiceCredentialStore::removeSecret(const QString& account)
{
    {
        std::lock_guard lock(m_shared->mutex);
        // Also when this run never saw the entry: an earlier run may have left it. An entry
        // known to be gone is not removed again (stored states are written after every change).
        const auto [entry, unseen] = m_shared->known.try_emplace(account, std::nullopt);
        if (!unseen && !entry->second)
            return;
        entry->second = std::nullopt;
        if (!m_shared->available)
            return;
    }
    KeychainThread* thread = KeychainThread::shared();
    if (!thread) {
        m_shared->giveUp();
        return;
    }
    thread->jobBegan();
    const std::shared_ptr<Shared> shared = m_shared;
    runJob<QKeychain::DeletePasswordJob>(
        *thread, m_shared->service, [account](QKeychain::DeletePasswordJob& job) { job.setKey(account); },
        [shared, thread](QKeychain::DeletePasswordJob& job) {
            if (!answered(job))
                shared->giveUp();
            thread->jobEnded();
        });
}

} // namespace velvorn
