// Particles → billboards. Pending: the particle systems (platform/particles) are not in this tree
// yet. When they land, walk the scene's enabled ParticleSystems and, per system,
//   AppendBillboards(frame, system->Particles(), blend, GeneratedSprites::Get("SoftCircle"));
// with blend = Alpha or Additive from the system. Alpha systems should go far to near (sort the
// systems by their distance to frame.camera.position); additive ones need no order.
#include "platform/render/FrameSources.h"

void GatherParticles(Scene&, RenderFrame&) {}
