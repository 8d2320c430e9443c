// Projects the boundaries of each sample map set into picture pixels and
// simplifies them on the shared arcs of the topology, so that neighbouring
// hotspots keep the same border. Writes one JSON file per set for the
// drawing tool (mapdraw), which paints the pictures and writes the
// hotspot files.
//
//   node mapgen.mjs OUTDIR [SET...]

import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import * as d3 from 'd3-geo';
import topojson from 'topojson-client';
import simplify from 'topojson-simplify';
import { SETS, COUNTRY_NAMES, MERGED_INTO, WORLD_CONTEXT_ONLY, REASSIGNED } from './sets.mjs';

const require = createRequire(import.meta.url);

// --- Limits of the hotspot lines -------------------------------------------
const MAX_VERTICES = 100;      // per line
const MIN_PART_AREA = 24;      // px²: smaller parts get no line of their own
const MIN_HOLE_AREA = 40;      // px²: smaller holes are not cut out
const HITTABLE_AREA = 150;     // px²: a target needs one part at least this big...
const HITTABLE_SIDE = 8;       // px: ...and at least this wide and high
const ELLIPSE_SIDE = 16;       // px: least width and height of an ellipse hotspot
const ELLIPSE_CLUSTER = 48;    // px: an ellipse covers all parts when they fit in this
const MARKER_BELOW = 9;        // px: an ellipse target smaller than this gets a marker
const DRAW_WEIGHT = 0.3;       // px²: Visvalingam area kept for drawing
const HOTSPOT_WEIGHT = 2;      // px²: starting area for hotspot outlines

function loadJson(name) {
  return JSON.parse(fs.readFileSync(require.resolve(name), 'utf8'));
}

function targetName(neName) {
  const name = COUNTRY_NAMES[neName] ?? neName;
  if (!/^[A-Za-z0-9 ]+$/.test(name)) throw new Error(`bad target name "${name}" for "${neName}"`);
  return name;
}

// Absolute longitude and latitude of every arc of a quantized topology.
function decodeArcs(topology) {
  const [sx, sy] = topology.transform.scale;
  const [tx, ty] = topology.transform.translate;
  return topology.arcs.map((arc) => {
    let x = 0;
    let y = 0;
    return arc.map(([dx, dy]) => {
      x += dx;
      y += dy;
      return [x * sx + tx, y * sy + ty];
    });
  });
}

function polygonsOf(geometry) {
  if (!geometry) return [];
  if (geometry.type === 'Polygon') return [geometry.arcs];
  if (geometry.type === 'MultiPolygon') return geometry.arcs;
  return [];
}

function arcIndex(a) {
  return a < 0 ? ~a : a;
}

// Points of a ring of arcs, each arc's points filtered by keep(arc, point).
function ringPoints(ring, arcs, keep) {
  const out = [];
  for (const a of ring) {
    const i = arcIndex(a);
    let pts = arcs[i];
    if (keep) pts = pts.filter((p) => keep(i, p));
    if (a < 0) pts = pts.slice().reverse();
    for (let k = out.length ? 1 : 0; k < pts.length; ++k) out.push(pts[k]);
  }
  return out;
}

function lonLatBox(points) {
  const b = [Infinity, Infinity, -Infinity, -Infinity];
  for (const [x, y] of points) {
    if (x < b[0]) b[0] = x;
    if (y < b[1]) b[1] = y;
    if (x > b[2]) b[2] = x;
    if (y > b[3]) b[3] = y;
  }
  return b;
}

// Longitude ranges may pass 180 (a box [110, -48, 226, 21]).
function inBox(box, [lon, lat]) {
  let l = lon;
  while (l < box[0]) l += 360;
  return l <= box[2] && lat >= box[1] && lat <= box[3];
}

function boxesMeet(box, b) {
  if (b[3] < box[1] || b[1] > box[3]) return false;
  for (const shift of [-360, 0, 360]) {
    if (b[2] + shift >= box[0] && b[0] + shift <= box[2]) return true;
  }
  return false;
}

function signedArea(ring) {
  let a = 0;
  for (let i = 0, n = ring.length, j = n - 1; i < n; j = i++) {
    a += ring[j][0] * ring[i][1] - ring[i][0] * ring[j][1];
  }
  return a / 2;
}

// Sutherland-Hodgman clipping of a closed ring (no repeated last point) to
// the rectangle [0, w] x [0, h].
function clipRing(ring, w, h) {
  const edges = [
    (p) => p[0] >= 0, (p) => p[0] <= w, (p) => p[1] >= 0, (p) => p[1] <= h,
  ];
  const cross = [
    (a, b) => lerpAt(a, b, 0, 0), (a, b) => lerpAt(a, b, 0, w),
    (a, b) => lerpAt(a, b, 1, 0), (a, b) => lerpAt(a, b, 1, h),
  ];
  let out = ring;
  for (let e = 0; e < 4 && out.length; ++e) {
    const input = out;
    out = [];
    for (let i = 0; i < input.length; ++i) {
      const cur = input[i];
      const prev = input[(i + input.length - 1) % input.length];
      const curIn = edges[e](cur);
      const prevIn = edges[e](prev);
      if (curIn) {
        if (!prevIn) out.push(cross[e](prev, cur));
        out.push(cur);
      } else if (prevIn) {
        out.push(cross[e](prev, cur));
      }
    }
  }
  return out;
}

function lerpAt(a, b, axis, value) {
  const t = (value - a[axis]) / (b[axis] - a[axis]);
  const p = [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t];
  p[axis] = value;
  return p;
}

// Takes out the crossings that simplification can leave in a ring by
// reversing the stretch between two crossing edges (a 2-opt move).
function uncross(ring) {
  const r = ring.slice();
  for (let round = 0; round < 200; ++round) {
    let found = false;
    for (let i = 0; i < r.length && !found; ++i) {
      for (let j = i + 2; j < r.length && !found; ++j) {
        if (i === 0 && j === r.length - 1) continue;
        if (segmentsCross(r[i], r[(i + 1) % r.length], r[j], r[(j + 1) % r.length])) {
          const mid = r.slice(i + 1, j + 1).reverse();
          r.splice(i + 1, mid.length, ...mid);
          found = true;
        }
      }
    }
    if (!found) return r;
  }
  return ring;
}

// Keeps the part of a ring (of [lon, lat]) on one side of a meridian:
// sign 1 keeps lon >= at, -1 keeps lon <= at.
function clipHalf(ring, axis, at, sign) {
  const out = [];
  const n = ring.length;
  for (let i = 0; i < n; ++i) {
    const cur = ring[i];
    const prev = ring[(i + n - 1) % n];
    const curIn = sign * (cur[axis] - at) >= 0;
    const prevIn = sign * (prev[axis] - at) >= 0;
    if (curIn !== prevIn) out.push(lerpAt(prev, cur, axis, at));
    if (curIn) out.push(cur);
  }
  return out;
}

// Whole pixels, no repeated or collinear neighbours, not closed.
function cleanRing(ring) {
  let pts = ring.map(([x, y]) => [Math.round(x), Math.round(y)]);
  if (pts.length > 1 && pts[0][0] === pts[pts.length - 1][0] && pts[0][1] === pts[pts.length - 1][1]) pts.pop();
  let changed = true;
  while (changed && pts.length >= 3) {
    changed = false;
    const out = [];
    for (let i = 0; i < pts.length; ++i) {
      const prev = out.length ? out[out.length - 1] : pts[pts.length - 1];
      const cur = pts[i];
      const next = pts[(i + 1) % pts.length];
      if (cur[0] === prev[0] && cur[1] === prev[1]) { changed = true; continue; }
      const cross = (cur[0] - prev[0]) * (next[1] - cur[1]) - (cur[1] - prev[1]) * (next[0] - cur[0]);
      if (cross === 0) { changed = true; continue; }
      out.push(cur);
    }
    pts = out;
  }
  return pts.length >= 3 ? pts : [];
}

function segmentsCross(a, b, c, d) {
  const o = (p, q, r) => Math.sign((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]));
  const o1 = o(a, b, c);
  const o2 = o(a, b, d);
  const o3 = o(c, d, a);
  const o4 = o(c, d, b);
  return o1 * o2 < 0 && o3 * o4 < 0;
}

function selfCrossings(ring) {
  let n = 0;
  for (let i = 0; i < ring.length; ++i) {
    const a = ring[i];
    const b = ring[(i + 1) % ring.length];
    for (let j = i + 2; j < ring.length; ++j) {
      if (i === 0 && j === ring.length - 1) continue;
      if (segmentsCross(a, b, ring[j], ring[(j + 1) % ring.length])) ++n;
    }
  }
  return n;
}

function pixelBox(points) {
  return lonLatBox(points);
}

// --- One set -------------------------------------------------------------------

function collectWorldTargets(def, topology) {
  const geoms = topology.objects.countries.geometries;
  const byName = new Map(geoms.map((g) => [g.properties.name, g]));
  const entries = [];
  if (def.targets === 'all') {
    for (const g of geoms) {
      const n = g.properties.name;
      if (WORLD_CONTEXT_ONLY.has(n) || MERGED_INTO[n]) continue;
      entries.push(n);
    }
  } else {
    entries.push(...def.targets);
  }
  const used = new Map(); // geometry name -> set of polygon indexes taken (null: all)
  const targets = [];
  for (const entry of entries) {
    if (typeof entry === 'string') {
      const from = [entry, ...Object.keys(MERGED_INTO).filter((k) => MERGED_INTO[k] === entry)];
      const geometries = from.map((n) => {
        const g = byName.get(n);
        if (!g) throw new Error(`no boundary named ${n}`);
        used.set(n, null);
        return g;
      });
      const merged = geometries.length > 1 ? topojson.mergeArcs(topology, geometries) : geometries[0];
      targets.push({ name: targetName(entry), polygons: polygonsOf(merged), sources: from });
    } else {
      const polygons = [];
      for (const n of entry.from) {
        const g = byName.get(n);
        const taken = used.get(n) ?? new Set();
        polygonsOf(g).forEach((poly, k) => {
          const ll = ringPoints(poly[0], topology.lonlat);
          const c = lonLatBox(ll);
          const centre = [(c[0] + c[2]) / 2, (c[1] + c[3]) / 2];
          if (inBox(entry.within, centre)) {
            polygons.push(poly);
            taken.add(k);
          }
        });
        used.set(n, taken);
      }
      if (!polygons.length) throw new Error(`nothing of ${entry.from} within ${entry.within}`);
      targets.push({ name: entry.name, polygons, sources: entry.from });
    }
  }
  // Context: every other polygon near the set's box.
  const near = [def.box[0] - 12, def.box[1] - 12, def.box[2] + 12, def.box[3] + 12];
  const context = [];
  for (const g of geoms) {
    const taken = used.get(g.properties.name);
    if (taken === null) continue;
    polygonsOf(g).forEach((poly, k) => {
      if (taken && taken.has(k)) return;
      const b = lonLatBox(ringPoints(poly[0], topology.lonlat));
      if (boxesMeet(near, b)) context.push(poly);
    });
  }
  return { targets, context };
}

function collectUsaTargets(topology) {
  const targets = [];
  const context = [];
  for (const g of topology.objects.states.geometries) {
    const n = g.properties.name;
    const id = Number(g.id);
    if (id > 56) continue; // territories
    if (n === 'District of Columbia') {
      context.push(...polygonsOf(g));
      continue;
    }
    targets.push({ name: targetName(n), polygons: polygonsOf(g), sources: [n] });
  }
  return { targets, context };
}

function buildSet(def, atlases) {
  const topology = def.atlas === 'usa' ? atlases.usa : atlases.world;
  const { targets, context } = def.atlas === 'usa' ? collectUsaTargets(topology) : collectWorldTargets(def, topology);

  // Which projection each arc goes through.
  const arcProjection = new Map();
  let projectionOf;
  if (def.atlas === 'usa') {
    const p = def.usaProjections(1000);
    projectionOf = (t) => (t.name === 'Alaska' ? p.alaska : t.name === 'Hawaii' ? p.hawaii : p.lower48);
  } else {
    const p = def.projection();
    projectionOf = () => p;
  }
  const markArcs = (polygons, projection) => {
    for (const poly of polygons) for (const ring of poly) for (const a of ring) arcProjection.set(arcIndex(a), projection);
  };
  for (const t of targets) markArcs(t.polygons, projectionOf(t));
  markArcs(context, projectionOf({ name: '' }));

  const raw = topology.lonlat.map((arc, i) => {
    const projection = arcProjection.get(i);
    if (!projection) return null;
    return arc.map((p) => {
      const q = projection(p);
      if (!q || !Number.isFinite(q[0]) || !Number.isFinite(q[1])) throw new Error(`${def.name}: point ${p} does not project`);
      return q;
    });
  });

  // The frame: the target points within the box, plus a margin.
  const fit = [];
  for (const t of targets) {
    for (const poly of t.polygons) {
      for (const a of poly[0]) {
        const i = arcIndex(a);
        topology.lonlat[i].forEach((ll, k) => {
          if (!def.box || inBox(def.box, ll)) fit.push(raw[i][k]);
        });
      }
    }
  }
  const fb = pixelBox(fit);
  const spanX = fb[2] - fb[0];
  const spanY = fb[3] - fb[1];
  const m = def.margin;
  const scale = def.width / (spanX * (1 + 2 * m));
  const width = def.width;
  const height = Math.round(spanY * (1 + 2 * m) * scale + (def.extraHeight ?? 0));
  const ox = fb[0] - spanX * m;
  const oy = fb[1] - spanY * m;
  const toPixel = ([x, y]) => [(x - ox) * scale, (y - oy) * scale];

  // Projects a longitude and latitude straight to picture pixels.
  const projectLL = (ll) => toPixel(projectionOf({ name: '' })(ll));

  const pixelArcs = raw.map((arc) => (arc ? arc.map(toPixel) : [[0, 0], [0, 0]]));
  const weighted = simplify.presimplify({ type: 'Topology', objects: {}, arcs: pixelArcs }).arcs;
  // Each point also keeps its longitude and latitude: [x, y, weight, lon, lat].
  weighted.forEach((arc, i) => {
    if (raw[i]) arc.forEach((p, k) => p.push(...topology.lonlat[i][k]));
  });

  const inFrame = (b, pad = 0) => b[2] >= -pad && b[0] <= width + pad && b[3] >= -pad && b[1] <= height + pad;
  const drawKeep = (i, p) => p[2] >= DRAW_WEIGHT;
  const round1 = (v) => Math.round(v * 10) / 10;

  // A ring that jumps across the picture passes the meridian where the
  // projection is cut. With a cut given, it is cut there into pieces;
  // otherwise the shape is left out.
  const jumps = (pts) => pts.some((p, k) => k > 0 && Math.abs(p[0] - pts[k - 1][0]) > width / 2);
  const splitRing = (pts) => {
    if (!jumps(pts)) return [pts];
    if (def.cut === undefined) return null;
    const unwrapped = [];
    for (const p of pts) {
      let lon = p[3];
      if (unwrapped.length) {
        const prev = unwrapped[unwrapped.length - 1][0];
        while (lon - prev > 180) lon -= 360;
        while (lon - prev < -180) lon += 360;
      }
      unwrapped.push([lon, p[4]]);
    }
    const lons = unwrapped.map((u) => u[0]);
    const lo = Math.min(...lons);
    const hi = Math.max(...lons);
    const pieces = [];
    for (let j = Math.floor((lo - def.cut) / 360); def.cut - 360 + 360 * j < hi; ++j) {
      const a = def.cut - 360 + 360 * j;
      const inside = clipHalf(clipHalf(unwrapped, 0, a, 1), 0, a + 360, -1);
      if (inside.length < 3) continue;
      const eps = 1e-7;
      pieces.push(inside.map(([lon, lat]) => {
        const l = Math.min(Math.max(lon - 360 * j, -180 + eps), 180 - eps);
        return [...projectLL([l, lat]), Infinity, l, lat];
      }));
    }
    return pieces;
  };

  const arcUse = new Map();
  const noteArcs = (poly, owner) => {
    for (const ring of poly) {
      for (const a of ring) {
        const i = arcIndex(a);
        if (!arcUse.has(i)) arcUse.set(i, new Set());
        arcUse.get(i).add(owner);
      }
    }
  };
  // The drawn polygons of a polygon of arcs: usually one, more when the
  // projection's cut divides it. Null when it is not in the picture.
  const drawPolygon = (poly, owner) => {
    const rings = [];
    for (const ring of poly) {
      let pts = ringPoints(ring, weighted, drawKeep);
      // A tiny island keeps all its points rather than vanish.
      if (pts.length < 4) pts = ringPoints(ring, weighted);
      if (pts.length < 4) continue;
      rings.push(pts);
    }
    if (!rings.length) return null;
    const pieces = splitRing(rings[0]);
    if (!pieces) return null;
    const polygons = pieces.length === 1 && pieces[0] === rings[0] ? [rings] : pieces.map((p) => [p]);
    const shown = polygons.filter((r) => inFrame(pixelBox(r[0]), 4));
    if (!shown.length) return null;
    noteArcs(poly, owner);
    return shown.map((rs) => rs.map((r) => r.map(([x, y]) => [round1(x), round1(y)])));
  };

  // --- Hotspot outlines with per-arc thresholds ---
  const threshold = new Float64Array(weighted.length).fill(HOTSPOT_WEIGHT);
  const hotKeep = (i, p) => p[2] >= threshold[i];
  const hotRings = (ring) => (splitRing(ringPoints(ring, weighted, hotKeep)) ?? [])
    .map((pts) => cleanRing(clipRing(pts, width, height)))
    .filter((r) => r.length);
  for (let round = 0; round < 80; ++round) {
    let raised = 0;
    for (const t of targets) {
      for (const poly of t.polygons) {
        if (hotRings(poly[0]).some((r) => r.length > MAX_VERTICES)) {
          for (const a of poly[0]) threshold[arcIndex(a)] *= 1.25;
          ++raised;
        }
      }
    }
    if (!raised) break;
    if (round === 79) throw new Error(`${def.name}: outlines do not get below ${MAX_VERTICES} vertices`);
  }

  // Colours: neighbours (sharing an arc) differ.
  const arcOwners = new Map();
  targets.forEach((t, k) => {
    for (const poly of t.polygons) for (const ring of poly) for (const a of ring) {
      const i = arcIndex(a);
      if (!arcOwners.has(i)) arcOwners.set(i, new Set());
      arcOwners.get(i).add(k);
    }
  });
  const neighbours = targets.map(() => new Set());
  for (const owners of arcOwners.values()) {
    for (const a of owners) for (const b of owners) if (a !== b) neighbours[a].add(b);
  }

  const out = {
    name: def.name, picture: `${def.name}.jpg`, width, height, leaderFont: def.leaderFont ?? 11,
    targets: [], context: [], borders: [], coasts: [], insets: [],
  };
  let crossings = 0;
  targets.forEach((t, k) => {
    const shapes = [];
    const parts = [];
    for (const poly of t.polygons) {
      const drawn = drawPolygon(poly, `t${k}`);
      if (!drawn) continue;
      shapes.push(...drawn);
      const drawnBoxes = drawn.map((d) => pixelBox(d[0].map(([x, y]) => [Math.min(Math.max(x, 0), width), Math.min(Math.max(y, 0), height)])));
      const outers = hotRings(poly[0]);
      const holes = [];
      if (outers.length === 1) {
        for (const ring of poly.slice(1)) {
          for (const h of hotRings(ring)) if (Math.abs(signedArea(h)) >= MIN_HOLE_AREA) holes.push(h);
        }
      }
      for (const outer of outers) parts.push({ outer: uncross(outer), area: Math.abs(signedArea(outer)), holes: holes.map(uncross) });
      parts.push(...drawnBoxes.map((b) => ({ outer: [], area: 0, holes: [], drawnBox: b })));
    }
    if (!shapes.length) throw new Error(`${def.name}: ${t.name} is not in the picture`);
    const kept = parts.filter((p) => p.outer.length >= 3 && p.area >= MIN_PART_AREA);
    const best = kept.reduce((b, p) => (!b || p.area > b.area ? p : b), null);
    const bestBox = best && pixelBox(best.outer);
    const hittable = best && best.area >= HITTABLE_AREA
      && bestBox[2] - bestBox[0] >= HITTABLE_SIDE && bestBox[3] - bestBox[1] >= HITTABLE_SIDE;
    // Shapes too small to see get a marker drawn round their ellipse.
    const seen = parts.filter((p) => p.drawnBox).map((p) => p.drawnBox);
    const visible = seen.some((b) => Math.max(b[2] - b[0], b[3] - b[1]) >= MARKER_BELOW);
    const entry = { name: t.name, shapes, lines: [], ellipse: null, marker: false };
    if (hittable) {
      for (const p of kept) {
        crossings += selfCrossings(p.outer);
        // Holes are cut out through a doubled bridge edge, which even-odd
        // filling leaves out; the smallest go first when room is short.
        let line = p.outer.slice();
        const holes = p.holes.slice().sort((a, b) => Math.abs(signedArea(b)) - Math.abs(signedArea(a)));
        for (const h of holes) {
          if (line.length + h.length + 2 > MAX_VERTICES) continue;
          line = [...line, p.outer[0], ...h, h[0]];
        }
        entry.lines.push(line);
      }
    } else {
      // Too small to hit: one ellipse over the parts (or the biggest one).
      const boxes = parts.map((p) => p.drawnBox).filter((b) => b && Number.isFinite(b[0]) && b[2] > b[0] && b[3] > b[1]);
      let b = boxes.reduce((u, v) => [Math.min(u[0], v[0]), Math.min(u[1], v[1]), Math.max(u[2], v[2]), Math.max(u[3], v[3])]);
      if (b[2] - b[0] > ELLIPSE_CLUSTER || b[3] - b[1] > ELLIPSE_CLUSTER) {
        b = boxes.reduce((u, v) => ((v[2] - v[0]) * (v[3] - v[1]) > (u[2] - u[0]) * (u[3] - u[1]) ? v : u));
      }
      const w = Math.max(ELLIPSE_SIDE, Math.ceil(b[2] - b[0]) + 4);
      const h = Math.max(ELLIPSE_SIDE, Math.ceil(b[3] - b[1]) + 4);
      const cx = Math.round((b[0] + b[2]) / 2);
      const cy = Math.round((b[1] + b[3]) / 2);
      const x1 = Math.min(Math.max(cx - Math.floor(w / 2), 0), width - w);
      const y1 = Math.min(Math.max(cy - Math.floor(h / 2), 0), height - h);
      entry.ellipse = [x1, y1, x1 + w, y1 + h];
      entry.marker = !visible;
    }
    out.targets.push(entry);
  });

  // Colouring, most constrained first, balancing the colours.
  const PALETTE = 6;
  const colour = new Array(targets.length).fill(-1);
  const counts = new Array(PALETTE).fill(0);
  const order = targets.map((_, k) => k).sort((a, b) => neighbours[b].size - neighbours[a].size || a - b);
  for (const k of order) {
    const taken = new Set([...neighbours[k]].map((n) => colour[n]));
    let pick = -1;
    for (let c = 0; c < PALETTE; ++c) if (!taken.has(c) && (pick < 0 || counts[c] < counts[pick])) pick = c;
    if (pick < 0) throw new Error(`${def.name}: no colour left for ${targets[k].name}`);
    colour[k] = pick;
    ++counts[pick];
  }
  out.targets.forEach((e, k) => { e.colour = colour[k]; });

  for (const poly of context) {
    const drawn = drawPolygon(poly, 'context' + context.indexOf(poly));
    if (drawn) out.context.push(...drawn);
  }

  // Borders (arcs between two shapes) and coasts (arcs of one shape).
  for (const [i, owners] of arcUse) {
    const pts = weighted[i].filter((p) => drawKeep(i, p));
    // Lines are broken where they jump across the picture.
    let piece = [];
    const pieces = [piece];
    pts.forEach((p, k) => {
      if (k > 0 && Math.abs(p[0] - pts[k - 1][0]) > width / 2) pieces.push(piece = []);
      piece.push(p);
    });
    for (const line of pieces) {
      if (line.length < 2 || !inFrame(pixelBox(line), 4)) continue;
      (owners.size > 1 ? out.borders : out.coasts).push(line.map(([x, y]) => [round1(x), round1(y)]));
    }
  }

  if (def.atlas === 'usa') {
    for (const name of ['Alaska', 'Hawaii']) {
      const e = out.targets.find((t) => t.name === name);
      const b = pixelBox(e.shapes.flat(2).length ? e.shapes.flatMap((s) => s[0]) : []);
      out.insets.push([Math.floor(b[0]) - 10, Math.floor(b[1]) - 10, Math.ceil(b[2] - b[0]) + 20, Math.ceil(b[3] - b[1]) + 20]);
    }
  }
  if (def.sphere) {
    const p = def.projection();
    const outline = [];
    for (let lat = -90; lat <= 90; lat += 1) outline.push(toPixel(p([-180, lat])));
    for (let lat = 90; lat >= -90; lat -= 1) outline.push(toPixel(p([180, lat])));
    out.sphere = outline.map(([x, y]) => [round1(x), round1(y)]);
  }

  const names = new Set();
  for (const t of out.targets) {
    const key = t.name.toLowerCase();
    if (names.has(key)) throw new Error(`${def.name}: two targets named ${t.name}`);
    names.add(key);
  }
  const lineCount = out.targets.reduce((n, t) => n + (t.ellipse ? 1 : t.lines.length), 0);
  const ellipses = out.targets.filter((t) => t.ellipse).length;
  console.log(`${def.name}: ${width} x ${height}, ${out.targets.length} targets, ${lineCount} hotspots (${ellipses} ellipses), ${crossings} self-crossings`);
  return out;
}

// Moves polygons from one country's boundary to another's, merging them
// there so that no border is drawn between them.
function reassign(topology) {
  const geoms = topology.objects.countries.geometries;
  for (const r of REASSIGNED) {
    const from = geoms.find((g) => g.properties.name === r.from);
    const to = geoms.find((g) => g.properties.name === r.to);
    const moved = [];
    const kept = [];
    for (const poly of polygonsOf(from)) {
      const b = lonLatBox(ringPoints(poly[0], topology.lonlat));
      (b[0] >= r.within[0] && b[1] >= r.within[1] && b[2] <= r.within[2] && b[3] <= r.within[3] ? moved : kept).push(poly);
    }
    if (moved.length !== 1) throw new Error(`reassigning ${r.from} to ${r.to}: ${moved.length} polygons found`);
    from.type = 'MultiPolygon';
    from.arcs = kept;
    const merged = topojson.mergeArcs(topology, [to, { type: 'Polygon', arcs: moved[0] }]);
    to.type = merged.type;
    to.arcs = merged.arcs;
  }
}

function main() {
  const outDir = process.argv[2];
  if (!outDir) {
    console.error('usage: node mapgen.mjs OUTDIR [SET...]');
    process.exit(2);
  }
  const only = new Set(process.argv.slice(3));
  const world = loadJson('world-atlas/countries-50m.json');
  world.lonlat = decodeArcs(world);
  reassign(world);
  const usa = loadJson('us-atlas/states-10m.json');
  usa.lonlat = decodeArcs(usa);
  fs.mkdirSync(outDir, { recursive: true });
  for (const def of SETS) {
    if (only.size && !only.has(def.name)) continue;
    const set = buildSet(def, { world, usa });
    fs.writeFileSync(path.join(outDir, `${def.name}.json`), JSON.stringify(set));
  }
}

main();
