#pragma once
// The city's generated details, each a mesh made once per scene build and shared by every place
// that shows it: kerbstones round a block's pavement, zebra crossings at a junction's mouths, a
// roof with its parapet and plant, the lit windows of a facade, trees on the pavement, a street
// lamp's arm, a jersey barrier, a speed camera's housing and the mission markers' ring, beam and
// arrow. Object counts stay per block or per junction, so a frame draws few of them.

#include "platform/media.h"

namespace sg {

class GameObject;

namespace city_props {

/// Kerbstones round a square pavement of side `size`, centred, standing on the ground.
Mesh Kerbstones(float size);
/// Four zebra crossings round a junction of roads `roadWidth` wide, centred on it, just above the
/// road; not drawn from afar, where a stripe seen along the road is under a pixel tall.
Mesh Crossings(float roadWidth);
/// A flat roof with its parapet and a plant room, on a building `footprint` square, at its top.
Mesh Roof(float footprint);
/// The windows of a facade `width` x `height` that are lit at night, laid over the facade
/// picture's panes (8 x 8 per face): flat in the x-y plane round the origin, facing +z, and
/// seen from that side only.
Mesh LitWindows(float width, float height, unsigned seed);
/// Trunks and crowns of the trees on a block's pavement round a building `footprint` square; the
/// crowns have a coarse version for far away.
Mesh TreeTrunks(float footprint);
Mesh TreeCrowns(float footprint);
/// A lamp's arm reaching `reach` metres along -z from the top of its post, with a brace below it.
Mesh LampArm(float reach);
/// A street lamp's light, in one mesh for a see-through glowing material with `PoolPicture`
/// (white, fading out to the rim): a ball of `flare` radius round the head, and the pool it throws,
/// a flat disc of `pool` radius centred at `poolAt` from the head, fading out to its rim.
Mesh LampLight(float flare, const Vec3& poolAt, float pool);
TexturePtr PoolPicture();
/// A jersey barrier `length` long along z, standing on the ground.
Mesh JerseyBarrier(float length);
/// Red and white diagonal stripes along both sloped faces of a `JerseyBarrier(length)`, in
/// `StripePicture` (which repeats every metre).
Mesh BarrierStripes(float length);
TexturePtr StripePicture();
/// A speed camera's box with its lens looking along -z, centred.
Mesh CameraHousing();
/// A mission marker: a ring on the ground, and an arrow that points down into it.
Mesh MarkerRing(float radius);
Mesh MarkerArrow();
/// An open glowing column over a marker, `radius` wide and `height` high.
Mesh MarkerBeam(float radius, float height);

/// Writes `text` (digits, space and the capitals A B E K M N O P S T) in 5 x 7 pixel letters of
/// `scale` pixels each, centred on (cx, cy) of the picture.
void Lettering(Texture& t, const char* text, int cx, int cy, int scale, const Color& c);

/// The picture every road sign is cut from, in cells of 64 pixels: a 50 speed limit, a stop sign,
/// a give-way sign, the grey of posts and backs; a direction sign two cells wide below; no entry,
/// one way and parking in the last row.
TexturePtr SignPicture();
/// What one junction's signs are: for each way into it and out of it, by heading (+z, -z, +x, -x).
struct JunctionSigns {
    enum In : unsigned char { None, Stop, GiveWay, Directions, NoEntry, OneWay, Parking };
    In in[4] = {None, None, None, None};
    bool limit[4] = {false, false, false, false}; ///< a speed limit just past the junction
    /// The same signs give the same mesh.
    int Key() const;
};
/// All of one junction's signs with their posts, in the sign picture's material, centred on the
/// junction of roads `roadWidth` wide; each stands on the right of its road, facing its drivers.
Mesh JunctionSignsMesh(const JunctionSigns& signs, float roadWidth);
/// The signs at the road side (-z) of a lot `size` square, centred on it, on the pavement and
/// facing the road: a parking sign at a car park, else a forecourt's way in (a one-way arrow,
/// on the right as seen from the road) and its way out (no entry, on the left).
Mesh LotSignsMesh(bool parking, float size);

/// Dresses a mission marker object: its own renderer shows the ring, with a beam over it and an
/// arrow pointing down into it, all in the marker's colour and glowing a little.
void DressMarker(GameObject& marker, float radius, const MaterialPtr& paint);

} // namespace city_props

} // namespace sg
