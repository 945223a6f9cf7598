// SPDX-License-Identifier: GPL-3.0-or-later
// Second starts for the running-copy tests: a start's hand-over from
// another thread while this one runs the owner's event loop, and the real
// program started as a user's second start is.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <future>

#include "app/single_instance.h"

namespace lumbrel::test {

inline CSingleInstance::Start HandOverFromAnotherThread(const QString& path, const QString& name,
                                                        HandOverPatience patience = {}) {
  auto result = std::async(std::launch::async, [=] {
    CSingleInstance start;
    return start.HandOver(path, name, patience);
  });
  while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return result.get();
}

// The real program with these arguments, offscreen, in this process's
// environment (its runtime folder).
inline std::unique_ptr<QProcess> StartProgram(const QStringList& arguments) {
  auto p = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p->start(QStringLiteral(LUMBREL_BINARY), arguments);
  p->waitForStarted();
  return p;
}

// Runs this thread's events until the process ends; its exit code, or -1
// when it was still running after `ms` (then it is killed).
inline int ExitCodeOf(QProcess& p, int ms = 30000) {
  if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, ms)) {
    p.kill();
    p.waitForFinished();
    return -1;
  }
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

}  // namespace lumbrel::test
