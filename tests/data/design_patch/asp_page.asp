<%@ Language=VBScript %>
<% Option Explicit
Dim rs, i
Set rs = Server.CreateObject("ADODB.Recordset") %>
<html>
<head><title>Seznam zboží</title></head>
<body>
<h2>Seznam zboží</h2>
<p>Ceny jsou uvedeny včetně DPH.</p>
<table border="1" cellspacing="0">
<% Do While Not rs.EOF %>
<tr><td><%= rs("nazev") %></td><td align="right"><%= rs("cena") %> Kč</td></tr>
<% rs.MoveNext : Loop %>
</table>
<p class="note">Dotazy na <a href="mailto:obchod@example.cz">obchod@example.cz</a>.</p>
</body>
</html>
