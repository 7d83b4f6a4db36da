#include "platform/CrashReporter.h"

#include "platform/LocalCrashReporter.h"

namespace Platform {
namespace {

CrashReporter* g_current = nullptr;

CrashReporter& DefaultReporter() {
    static LocalCrashReporter* local = new LocalCrashReporter();  // lives to the end, for late breadcrumbs
    return *local;
}

}  // namespace

CrashReporter& CrashReporter::Current() {
    return g_current ? *g_current : DefaultReporter();
}

void CrashReporter::SetCurrent(CrashReporter* reporter) {
    g_current = reporter;
}

}  // namespace Platform
