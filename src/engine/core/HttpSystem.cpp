#include "engine/core/HttpSystem.h"

#include "engine/io/HttpClient.h"

namespace Engine {

void HttpSystem::OnFrameStart() {
    HttpClient::Poll();
}

}  // namespace Engine
