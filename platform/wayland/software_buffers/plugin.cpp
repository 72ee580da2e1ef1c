// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtWaylandClient/private/qwaylandclientbufferintegration_p.h>
#include <QtWaylandClient/private/qwaylandclientbufferintegrationplugin_p.h>

namespace orvane::platform::wayland {

// Every Orvane window paints in software. Qt's default client buffer integration, wayland-egl,
// loads EGL and Mesa's drivers (half the program's memory) for windows that never draw with
// them. One that is never valid makes Qt give every window shared-memory buffers and tell the
// program there is no OpenGL, without the warnings of naming no integration at all.
class SoftwareBuffers final : public QtWaylandClient::QWaylandClientBufferIntegration {
  public:
    void initialize(QtWaylandClient::QWaylandDisplay*) override {}
    bool isValid() const override { return false; }
    QtWaylandClient::QWaylandWindow* createEglWindow(QWindow*) override { return nullptr; }
    QPlatformOpenGLContext* createPlatformOpenGLContext(const QSurfaceFormat&,
                                                        QPlatformOpenGLContext*) const override {
        return nullptr;
    }
};

class SoftwareBuffersPlugin final : public QtWaylandClient::QWaylandClientBufferIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandClientBufferIntegrationFactoryInterface_iid FILE
                      "orvane-software-buffers.json")

  public:
    QtWaylandClient::QWaylandClientBufferIntegration* create(const QString&,
                                                             const QStringList&) override {
        return new SoftwareBuffers();
    }
};

}  // namespace orvane::platform::wayland

#include "plugin.moc"
