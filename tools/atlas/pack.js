// Makes the atlas fixtures: a few small source pictures (every pixel distinct, some with
// transparent borders for the packer to trim), then sheets of them packed by
// free-tex-packer-core in its XML and Starling flavours with trimming, rotation, padding and
// extrusion. Run by make-fixtures.sh.
const fs = require("fs");
const path = require("path");
const { Jimp } = require("jimp");
const { packAsync } = require("free-tex-packer-core");

const out = process.argv[2];

// name, size, and the opaque part (the rest is transparent and gets trimmed)
const sources = [
  { name: "tall", w: 9, h: 23, box: [0, 0, 9, 23] },
  { name: "wide", w: 26, h: 11, box: [3, 2, 21, 7] },
  { name: "bar", w: 30, h: 6, box: [0, 0, 30, 6] },
  { name: "post", w: 12, h: 31, box: [2, 5, 7, 22] },
  { name: "tile", w: 14, h: 14, box: [0, 0, 14, 14] },
];

async function main() {
  fs.mkdirSync(path.join(out, "sources"), { recursive: true });
  const images = [];
  for (const [i, s] of sources.entries()) {
    const img = new Jimp({ width: s.w, height: s.h, color: 0x00000000 });
    const [bx, by, bw, bh] = s.box;
    for (let y = by; y < by + bh; y++) {
      for (let x = bx; x < bx + bw; x++) {
        const r = (x * 8 + 3) & 0xff, g = (y * 8 + 5) & 0xff, b = 40 + i * 50;
        img.setPixelColor(((r << 24) | (g << 16) | (b << 8) | 0xff) >>> 0, x, y);
      }
    }
    const png = await img.getBuffer("image/png");
    fs.writeFileSync(path.join(out, "sources", s.name + ".png"), png);
    images.push({ path: s.name + ".png", contents: png });
  }
  for (const exporter of ["XML", "Starling"]) {
    const files = await packAsync(images, {
      textureName: exporter.toLowerCase(),
      width: 48,
      height: 128,
      padding: 1,
      extrude: 1,
      allowRotation: true,
      allowTrim: true,
      detectIdentical: false,
      removeFileExtension: true,
      exporter,
      packer: "MaxRectsBin",
      packerMethod: "BestShortSideFit",
    });
    for (const f of files) fs.writeFileSync(path.join(out, f.name), f.buffer);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
