/*
 * Hands the client the configured settle timeout when it is above zero, then polls it, at every
 * frame start.
 */
#include "engine/core/HttpSystem.h"

#include "engine/core/Runtime.h"
#include "engine/io/HttpClient.h"

namespace Engine {

void HttpSystem::OnFrameStart() {
    if (Runtime* runtime = Runtime::Current(); runtime && runtime->settings().httpSettleTimeout.count() > 0)
        HttpClient::Settle(runtime->settings().httpSettleTimeout);
    HttpClient::Poll();
}

}  // namespace Engine
