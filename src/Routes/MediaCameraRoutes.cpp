/*
 * Installs the route that opens the camera, copying the request's limits, mode and options to a
 * new recorder screen before presenting it.
 */
#include "Routes/MediaRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Media/Camera/TREvideoRecorderVC.h"
#include "Routes/RouteSupport.h"

#include <QImage>
#include <QUrl>

void installMediaCameraRoutes(AppRoutes &routes)
{
    routes.openCamera.install([](platform::ViewController *from, const AppRoutes::CameraRequest &request) {
        auto *camera = new TREvideoRecorderVC;
        // The limits before the mode: the record button takes them when the mode makes it.
        camera->setMinVideoTime(quint64(std::max(0, request.minVideoSeconds)));
        camera->setMaxVideoTime(quint64(std::max(0, request.maxVideoSeconds)));
        camera->setCameraRecodeType(qint8(request.use));
        camera->setSupportEdit(request.confirm);
        camera->setSavesPositionToAlbum(request.positionInAlbum);
        // The recorder reports a URL while the opener expects a local path, so the handler
        // converts it.
        if (request.videoTaken)
            camera->setRecordComplete([taken = request.videoTaken](const QUrl &video) { taken(video.toLocalFile()); });
        if (request.photoTaken)
            camera->setRecordImageComplete(request.photoTaken);
        routes::present(from, camera);
    });
}
