#pragma once
#include <QString>
#include <functional>

// Scripted user interface for tests. Once enabled, no seam (message box, file
// dialog, popup menu, modal dialog, URL opening, balloon tip, embedded
// browser) shows or
// launches anything: each answers from its queue of scripted answers and
// keeps a record of what it was asked to show. A prompt with no scripted
// answer is reported through the handler and gets a harmless answer at
// once, so a test never blocks. The queues and records of each seam are
// declared in that seam's header, in namespace plat::script.
namespace plat::script {

void Enable(std::function<void(const QString& strWhat)> onUnscripted);
void Disable();
bool IsEnabled();
// Empties every queue and record.
void Reset();
// Scripted answers not used yet, over all seams.
int PendingAnswers();

// For the seams: reports a prompt that had no fitting scripted answer.
void ReportUnscripted(const QString& strWhat);

} // namespace plat::script
