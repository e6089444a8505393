#!/usr/bin/env bash
# scripts/dev-cert keeps a certificate that lasts more than 7 days and makes a new one
# for one that expires sooner, or for none.
set -euo pipefail
devcert="${1:?usage: DevCertTest.sh DEV_CERT_SCRIPT}"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

"$devcert" "$folder"
openssl x509 -checkend 604800 -noout -in "$folder/cert.pem"
made="$(openssl x509 -noout -fingerprint -in "$folder/cert.pem")"

"$devcert" "$folder"
[[ "$(openssl x509 -noout -fingerprint -in "$folder/cert.pem")" == "$made" ]] ||
  { echo "a certificate valid for 30 days was replaced"; exit 1; }

openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 2 -subj /CN=localhost \
  -keyout "$folder/key.pem" -out "$folder/cert.pem" 2>/dev/null
"$devcert" "$folder"
openssl x509 -checkend 604800 -noout -in "$folder/cert.pem" ||
  { echo "a certificate expiring in 2 days was kept"; exit 1; }
openssl x509 -noout -ext subjectAltName -in "$folder/cert.pem" | grep -q "IP Address:127.0.0.1"
echo "dev-cert renews a certificate about to expire"
