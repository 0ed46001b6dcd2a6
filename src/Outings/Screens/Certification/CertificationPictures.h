#pragma once

#include <QImage>

// The pictures of the certification screens that are drawings rather than icons: the
// identity card placeholders, the photo example, the leader privileges card and the
// submitted mark. Drawn once per size at two pixels a point.
namespace CertificationPictures {

enum Placeholder { FrontPhoto, BackPhoto, HandlePhoto };

QImage placeholder(Placeholder kind);
QImage photoExample();
// "guide_auth_state.jpg": the four privileges of a certified leader, 300 × 420 points.
QImage guideAuthState();
// "img_shenqingchenggong".
QImage submitSuccess();

} // namespace CertificationPictures
