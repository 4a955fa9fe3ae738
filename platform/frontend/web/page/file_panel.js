// The C: drive's files on the page: each one downloadable, a generated unit
// (a .PAS file) also together with the units it uses, so that it compiles
// with fpc at home; LPT1's file (LPT1.PRN) among them. Files are put on the
// drive by the picker or by dropping them on the page.
import { storedZip } from "./zip.js";

const kUnits = ["Tessella.pas", "Crt.pas", "interface_version.inc"];

export class FilePanel {
  constructor(element, drive) {
    this.element = element;
    this.drive = drive;
    this.list = element.querySelector("ul");
    const picker = element.querySelector("input[type=file]");
    picker.addEventListener("change", () => {
      this.upload([...picker.files]); // a copy: the list empties with the picker
      picker.value = "";
    });
    document.addEventListener("dragover", (e) => e.preventDefault());
    document.addEventListener("drop", (e) => {
      e.preventDefault();
      if (e.dataTransfer && e.dataTransfer.files.length) this.upload([...e.dataTransfer.files]);
    });
  }

  async upload(fileList) {
    for (const file of fileList) this.drive.write(file.name, new Uint8Array(await file.arrayBuffer()));
    this.refresh();
  }

  refresh() {
    if (!this.list || this.element.hidden) return;
    this.list.replaceChildren();
    for (const { name, size } of this.drive.files()) {
      const item = document.createElement("li");
      const label = name.toUpperCase() === "LPT1.PRN" ? `${name} (the printer, LPT1)` : name;
      item.append(`${label}, ${size} bytes `);
      item.append(this.button("download", () => download(name, this.drive.read(name))));
      if (/\.pas$/i.test(name) && !kUnits.some((u) => u.toLowerCase() === name.toLowerCase()))
        item.append(" ", this.button("with its units (.zip)", () => this.downloadUnit(name)));
      this.list.append(item);
    }
  }

  button(text, action) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = text;
    b.addEventListener("click", action);
    return b;
  }

  async downloadUnit(name) {
    const files = [{ name, bytes: this.drive.read(name) }];
    for (const unit of kUnits) {
      const response = await fetch("units/" + unit);
      files.push({ name: unit, bytes: new Uint8Array(await response.arrayBuffer()) });
    }
    download(name.replace(/\.pas$/i, "") + ".zip", storedZip(files));
  }
}

function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}
