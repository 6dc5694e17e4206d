#include "inbox/child_run.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

namespace inbox {
namespace {

constexpr int kGraceMilliseconds = 5000;

}  // namespace

ChildRun::ChildRun(std::filesystem::path program, QObject* parent)
    : QObject(parent), program_(std::move(program)) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // No terminal to ask: vellora-dfe must never wait for a password typed on one.
    process_.setInputChannelMode(QProcess::ManagedInputChannel);
    connect(&process_, &QProcess::readyReadStandardOutput, this, &ChildRun::ReadLines);
    connect(&process_, &QProcess::finished, this, [this](int status, QProcess::ExitStatus how) {
        ReadLines();
        if (!pending_.isEmpty()) {
            pending_.append('\n');
            ReadLines();
        }
        emit Finished(how == QProcess::NormalExit ? status : -1, cancelled_);
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            output_ += QStringLiteral("O programa %1 não pôde ser iniciado.\n")
                           .arg(QString::fromStdString(program_.string()));
            emit Finished(-1, false);
        }
    });
}

ChildRun::~ChildRun() {
    if (Running()) {
        // Asked to end, the child keeps what it holds and saves where it stopped; killed at
        // once, it could lose an answer the service already counts as delivered.
        process_.terminate();
        if (!process_.waitForFinished(kGraceMilliseconds)) {
            process_.kill();
            process_.waitForFinished(kGraceMilliseconds);
        }
    }
}

bool ChildRun::Start(const Arguments& arguments,
                     const std::map<std::string, std::string>& environment,
                     const dfe::Secret* password) {
    if (Running()) {
        return false;
    }
    cancelled_ = false;
    pending_.clear();
    output_.clear();
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment) {
        variables.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    // A password that the window's own environment carries would reach the child there.
    variables.remove(QStringLiteral("VELLORA_CERT_PASSWORD"));
    process_.setProcessEnvironment(variables);
    QStringList list;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    if (password != nullptr) {
        list << QStringLiteral("--senha-fd") << QStringLiteral("0");
    }
    process_.start(QString::fromStdString(program_.string()), list);
    if (password != nullptr) {
        // One line through the pipe; a pipe holds far more than the longest password, so the
        // child takes it whenever it gets to it.
        process_.write(password->view().data(), static_cast<qint64>(password->size()));
        process_.write("\n", 1);
    }
    process_.closeWriteChannel();
    return true;
}

bool ChildRun::Running() const {
    return process_.state() != QProcess::NotRunning;
}

void ChildRun::Cancel() {
    if (!Running()) {
        return;
    }
    cancelled_ = true;
    process_.terminate();
    QTimer::singleShot(kGraceMilliseconds, this, [this] {
        if (Running()) {
            process_.kill();
        }
    });
}

void ChildRun::ReadLines() {
    pending_ += process_.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
        output_ += line + QLatin1Char('\n');
        emit Line(line);
    }
}

}  // namespace inbox
