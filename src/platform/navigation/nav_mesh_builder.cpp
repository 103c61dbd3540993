// Recast bake, one tile at a time, into a tiled Detour mesh.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdarg>
#include <cstring>

#include "platform/navigation/baked_nav_mesh.h"

namespace eng {
namespace {

// Set on walkable polygons. Detour's default filter passes over a polygon with no flags, so one
// without this bit would never be found by such a query.
constexpr unsigned short kWalkFlag = 1;
// Detour's own limit; it refuses tile data with more vertices per polygon.
constexpr int kMaxVertsPerPoly = 6;

// Keeps Recast's last error line for the caller.
class BuildContext : public rcContext {
 public:
  // Logging has to be on for doLog to be called; the timers are not needed.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(len));
  }
};

// Taking the free function as a template argument lets each unique_ptr below release its Recast
// object on every early return.
template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

Vec3 V(const float* p) { return Vec3(p[0], p[1], p[2]); }

// The least r with 2^r >= v: 1 gives 0, 5 gives 3 and 8 gives 3.
int Log2Ceil(unsigned v) {
  int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

// Everything every tile shares.
struct TileJob {
  // Both pointers are borrowed from BuildNavMesh's arguments and last only for that call.
  const NavBuildInput* input;
  const NavBuildSettings* s;
  NavPartition partition;  // never Auto
  rcConfig cfg;           // width/height/bmin/bmax filled per tile
  Vec3 origin;            // min corner of the tile grid
  float tileWorld;        // tile edge in metres
};

// Empty means the tile is skipped; Failed ends the whole bake.
enum class TileResult { Built, Empty, Failed };

// Builds one tile's Detour data from the triangles in `tris`.
TileResult BuildTile(TileJob& job, int tx, int tz, const std::vector<int>& tris, BuildContext& ctx,
                     unsigned char** outData, int* outSize, NavBakeStats& stats, std::string& error) {
  // A copy, so one tile's bounds do not carry over into the shared config.
  rcConfig cfg = job.cfg;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // The tile is widened by the border on all four sides so erosion and regions take in the
  // neighbours' geometry. With the default settings the border is 5 cells, 1.5 m, and a tile 38.4
  // m: tile 1 covers 36.9 to 78.3 m from the origin, which is 138 cells.
  cfg.bmin[0] = job.origin.x + static_cast<float>(tx) * job.tileWorld - border;
  cfg.bmin[2] = job.origin.z + static_cast<float>(tz) * job.tileWorld - border;
  cfg.bmax[0] = job.origin.x + static_cast<float>(tx + 1) * job.tileWorld + border;
  cfg.bmax[2] = job.origin.z + static_cast<float>(tz + 1) * job.tileWorld + border;

  const auto fail = [&](const char* step) {
    error = std::string(step) + " failed for tile " + std::to_string(tx) + "," + std::to_string(tz) +
            (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
    return TileResult::Failed;
  };

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("heightfield");
  const auto& verts = job.input->vertices();
  const auto& idx = job.input->indices();
  const int nverts = static_cast<int>(verts.size() / 3);
  std::vector<int> local;
  local.reserve(tris.size() * 3);
  // Only the indices are copied; they still refer to the full shared vertex list.
  for (int t : tris) local.insert(local.end(), {idx[3 * t], idx[3 * t + 1], idx[3 * t + 2]});
  const int ntris = static_cast<int>(local.size() / 3);
  // Areas start as unwalkable and the marking step changes only triangles within the slope limit.
  // Steep ones are still rasterized, so they stand as obstacles.
  std::vector<unsigned char> areas(local.size() / 3, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, local.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, local.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
    return fail("rasterize");

  // The first filter can make low steps walkable again, while the next two only take spans away.
  // Run last, it could bring back spans they had removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("compact heightfield");
  // The compact form holds all that later steps need, so the larger field is freed early.
  solid.reset();
  if (chf->spanCount == 0) return TileResult::Empty;
  // Walkable cells near walls are removed here, before regions are cut, so the polygons describe
  // where the agent's centre may go.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode");

  bool regions = false;
  // Only Watershed needs the distance field. Auto is resolved before any tile is built and shares
  // the Layers case just to cover the enum.
  switch (job.partition) {
    case NavPartition::Watershed:
      regions = rcBuildDistanceField(&ctx, *chf) &&
                rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Layers:
    case NavPartition::Auto:
      regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
      break;
  }
  if (!regions) return fail("regions");

  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return fail("contours");
  if (cset->nconts == 0) return TileResult::Empty;
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
  Detail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("detail mesh");
  // The compact field can go only now, since the detail mesh samples its heights.
  chf.reset();
  cset.reset();
  if (pmesh->npolys == 0) return TileResult::Empty;
  // Vertex indices are 16 bits wide and Detour refuses this many; checking here gives the error a
  // clear name.
  if (pmesh->nverts >= 0xffff) return fail("tile vertex limit");

  // The flag is chosen before the area is overwritten, because both tests read it. Walkable
  // polygons end up with area 0 and kWalkFlag.
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
  }

  dtNavMeshCreateParams p;
  // Zeroing leaves the fields not set below, such as off-mesh connections, empty.
  std::memset(&p, 0, sizeof p);
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  // These three are in metres, unlike the cell counts of the same names in cfg.
  p.walkableHeight = job.s->agentHeight;
  p.walkableRadius = job.s->agentRadius;
  p.walkableClimb = job.s->agentMaxClimb;
  // Detour's second grid axis is called y but runs along world Z.
  p.tileX = tx;
  p.tileY = tz;
  p.tileLayer = 0;
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  // On success the caller owns the data Detour allocated, and only then are the totals raised.
  if (!dtCreateNavMeshData(&p, outData, outSize)) return fail("detour tile data");
  stats.polygons += pmesh->npolys;
  stats.vertices += pmesh->nverts;
  return TileResult::Built;
}

}  // namespace

// Also frees the tiles handed to the mesh, and accepts null, as when a bake fails before the mesh
// is allocated.
BakedNavMesh::~BakedNavMesh() { dtFreeNavMesh(nav_); }

// Multiplying by an odd constant keeps different settings digests different, and stops equal
// geometry and settings digests from cancelling out in the XOR.
std::uint64_t NavMeshKey(const NavBuildInput& input, const NavBuildSettings& settings) {
  return input.Hash() ^ (HashSettings(settings) * 0x9e3779b97f4a7c15ull);
}

std::shared_ptr<const BakedNavMesh> BuildNavMesh(const NavBuildInput& input, const NavBuildSettings& s,
                                                 std::string* errorOut) {
  std::string error;
  // Failures found here and in BuildTile all leave through this one; `errorOut` is untouched on
  // success.
  auto failed = [&](std::string why) -> std::shared_ptr<const BakedNavMesh> {
    if (errorOut) *errorOut = std::move(why);
    return nullptr;
  };
  if (input.empty()) return failed("no geometry to bake");
  if (s.cellSize <= 0 || s.cellHeight <= 0 || s.tileSize < 16 || s.agentHeight <= 0 || s.agentRadius < 0)
    return failed("bad bake settings");

  TileJob job{&input, &s, s.partition, {}, {}, 0};
  rcConfig& cfg = job.cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never smaller or more
  // able than asked. The defaults give 20 cells of height, 4 of climb and 2 of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = s.maxSimplificationError;
  cfg.minRegionArea = s.minRegionArea;
  cfg.mergeRegionArea = s.mergeRegionArea;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.tileSize = s.tileSize;
  // Erosion also eats in from the tile's outer edge by the radius; the border takes that loss plus
  // 3 cells, leaving the tile itself intact.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  // A spacing finer than 0.9 of a cell turns height sampling off.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0 : s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailSampleMaxError;

  const Vec3 bmin = input.boundsMin(), bmax = input.boundsMax();
  // Recast rounds span tops up to the next cell. Starting the cells 0.9 of a
  // cell below a whole multiple puts surfaces at whole multiples (most
  // levels' floors) a tenth of a cell under a cell top, clear of float fuzz.
  cfg.bmin[1] = std::floor(bmin.y / s.cellHeight) * s.cellHeight - 0.9f * s.cellHeight;
  cfg.bmax[1] = bmax.y + s.agentHeight;  // head room above the highest surface
  job.origin = bmin;
  job.tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
  // The tile count is worked out in double first: Recast's grid size is an
  // int, and a span of thousands of kilometres overflowed it.
  const double tilesWide = std::ceil((static_cast<double>(bmax.x) - bmin.x) / s.cellSize / s.tileSize);
  const double tilesDeep = std::ceil((static_cast<double>(bmax.z) - bmin.z) / s.cellSize / s.tileSize);
  // Written as a negated comparison so that NaN bounds are rejected too. The limit is 16384 tiles,
  // such as 128 by 128.
  if (!(tilesWide * tilesDeep <= 1 << 14)) return failed("level too large for the tile grid; raise tileSize");
  int gw = 0, gh = 0;
  const float gmin[3] = {bmin.x, bmin.y, bmin.z}, gmax[3] = {bmax.x, bmax.y, bmax.z};
  rcCalcGridSize(gmin, gmax, s.cellSize, &gw, &gh);
  // Multiplied as long long, since the cell count could overflow an int. With the default limit of
  // 262144, 500 x 500 cells take Watershed and 600 x 600 take Monotone.
  if (s.partition == NavPartition::Auto)
    job.partition = static_cast<long long>(gw) * gh <= s.autoWatershedCells ? NavPartition::Watershed : NavPartition::Monotone;
  // Rounds up, so 300 cells at 128 per tile make 3 tiles; geometry with no width still gets one.
  const int tilesX = std::max(1, (gw + s.tileSize - 1) / s.tileSize);
  const int tilesZ = std::max(1, (gh + s.tileSize - 1) / s.tileSize);
  const int tileBits = Log2Ceil(static_cast<unsigned>(tilesX * tilesZ));
  if (tileBits > 14) return failed("level too large for the tile grid; raise tileSize");
  // Tile and polygon numbers share 22 bits of a 32-bit reference, leaving the 10 Detour requires
  // for its salt. 5 tiles take 3 bits and leave 19, or 524288 polygons per tile; 14 tile bits
  // leave 256.
  const int polyBits = 22 - tileBits;

  // The constructor is private, so make_shared cannot call it. From here on a failed return also
  // frees the partial mesh.
  auto baked = std::shared_ptr<BakedNavMesh>(new BakedNavMesh());
  // Settings are kept as asked, so they may say Auto; the stats hold the partition in use.
  baked->settings_ = s;
  baked->key_ = NavMeshKey(input, s);
  baked->stats_.tilesX = tilesX;
  baked->stats_.tilesZ = tilesZ;
  baked->stats_.partition = job.partition;
  baked->nav_ = dtAllocNavMesh();
  if (!baked->nav_) return failed("out of memory");
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  // Must be the same corner as job.origin, or Detour would look for tiles in the wrong place.
  params.orig[0] = bmin.x;
  params.orig[1] = bmin.y;
  params.orig[2] = bmin.z;
  params.tileWidth = job.tileWorld;
  params.tileHeight = job.tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  if (dtStatusFailed(baked->nav_->init(&params))) return failed("detour mesh init failed");

  // Triangles by the tiles their footprint (grown by the border) touches.
  // Downward faces at the very bottom of the level (the underside of the
  // ground) are left out: nothing stands below them, and rasterizing them
  // would double the spans under every floor.
  std::vector<std::vector<int>> bins(static_cast<std::size_t>(tilesX * tilesZ));
  const auto& v = input.vertices();
  const auto& idx = input.indices();
  const float reach = static_cast<float>(cfg.borderSize) * cfg.cs;
  const float lowest = bmin.y + s.cellHeight;
  for (int t = 0; t < static_cast<int>(input.triangleCount()); ++t) {
    const Vec3 a = V(&v[3 * static_cast<std::size_t>(idx[3 * t])]);
    const Vec3 b = V(&v[3 * static_cast<std::size_t>(idx[3 * t + 1])]);
    const Vec3 c = V(&v[3 * static_cast<std::size_t>(idx[3 * t + 2])]);
    // Drops undersides of boxes and rounded shapes, which AddOutward left facing down. Triangles
    // from AddTriangle never face down, so they stay.
    if (glm::cross(b - a, c - a).y < 0 && std::max({a.y, b.y, c.y}) <= lowest) continue;
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* p = &v[3 * static_cast<std::size_t>(idx[3 * t + k])];
      lo[0] = std::min(lo[0], p[0]);
      hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[2]);
      hi[1] = std::max(hi[1], p[2]);
    }
    const auto cell = [&](float w, float o, int n) {
      // Clamping keeps a point on the far edge in the last tile: with two 38.4 m tiles, 76.8 m
      // gives index 2, which becomes 1. It also pulls in a reach that goes past the near edge.
      return std::clamp(static_cast<int>(std::floor((w - o) / job.tileWorld)), 0, n - 1);
    };
    const int x0 = cell(lo[0] - reach, bmin.x, tilesX), x1 = cell(hi[0] + reach, bmin.x, tilesX);
    const int z0 = cell(lo[1] - reach, bmin.z, tilesZ), z1 = cell(hi[1] + reach, bmin.z, tilesZ);
    // A triangle can land in several bins: one from 37 to 38 m, grown by 1.5 m, goes to tiles 0
    // and 1.
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) bins[static_cast<std::size_t>(z * tilesX + x)].push_back(t);
  }

  BuildContext ctx;
  for (int z = 0; z < tilesZ; ++z) {
    for (int x = 0; x < tilesX; ++x) {
      const auto& tris = bins[static_cast<std::size_t>(z * tilesX + x)];
      if (tris.empty()) continue;
      unsigned char* data = nullptr;
      int size = 0;
      switch (BuildTile(job, x, z, tris, ctx, &data, &size, baked->stats_, error)) {
        case TileResult::Failed: return failed(error);
        // This continues the loop over x, so an empty tile adds nothing.
        case TileResult::Empty: continue;
        case TileResult::Built: break;
      }
      // The flag makes the mesh own the data once the tile is accepted. A refused tile is still
      // ours and must be freed here.
      if (dtStatusFailed(baked->nav_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return failed("detour refused a tile");
      }
      ++baked->stats_.tiles;
    }
  }
  // Every tile may have come out empty without a failure; that yields null and not a mesh with no
  // polygons.
  if (baked->stats_.polygons == 0) return failed("nothing walkable in the geometry");
  return baked;
}

}  // namespace eng
